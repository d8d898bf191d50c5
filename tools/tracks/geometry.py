"""Plane geometry for the track generator.

Points are (x, z) tuples in the ground plane (x east, z north; the world is Y up with the ground at
y = 0). A path is a list of cubic Bézier segments (p0, c1, c2, p3); the engine's path JSON stores the
same curve as anchors with "in"/"out" controls. The plane basics and the water tests are shared
with the city generator (tools/common/geometry.py) and re-exported here.
"""

import math

from common.geometry import (  # noqa: F401  (the ones the track modules use are re-exported)
    add, bezier_point, dist, in_any_water, inside_polygon, left, mul, polyline_length, sub, unit,
    yaw_of)


# Handle length factor that makes one cubic follow a circular arc of angle a: 4/3 tan(a/4).
def arc_handle(radius, angle):
    return 4.0 / 3.0 * math.tan(abs(angle) / 4.0) * radius


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1]


def cross(a, b):
    return a[0] * b[1] - a[1] * b[0]


def rotate(v, angle):
    c, s = math.cos(angle), math.sin(angle)
    return (v[0] * c - v[1] * s, v[0] * s + v[1] * c)


def lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


# ------------------------------------------------------------------------------------------------
# Building paths from polylines with rounded corners


def straight(a, b):
    return (a, lerp(a, b, 1.0 / 3.0), lerp(a, b, 2.0 / 3.0), b)


class FilletError(ValueError):
    pass


def fillet(prev_pt, corner, next_pt, radius):
    """The arc that rounds `corner` between the legs from prev_pt and to next_pt.

    Returns (t_in, t_out, segments): the tangent points on both legs and the cubic segments of the
    arc (one per quarter turn or less). A straight-through corner gives no segments."""
    d1 = unit(sub(corner, prev_pt))
    d2 = unit(sub(next_pt, corner))
    turn = math.atan2(cross(d1, d2), dot(d1, d2))
    if abs(turn) < math.radians(0.5) or radius <= 0:
        return corner, corner, []
    if abs(turn) > math.radians(179):
        raise FilletError("a corner at %s turns back on itself" % (fmt(corner),))
    t = radius * math.tan(abs(turn) / 2.0)
    t_in = sub(corner, mul(d1, t))
    t_out = add(corner, mul(d2, t))
    side = 1.0 if turn > 0 else -1.0
    centre = add(t_in, mul(left(d1), radius * side))
    pieces = max(1, int(math.ceil(abs(turn) / (math.pi / 2) - 1e-9)))
    step = turn / pieces
    h = arc_handle(radius, step)
    segs = []
    p = t_in
    d = d1
    for k in range(1, pieces + 1):
        q = add(centre, rotate(sub(t_in, centre), step * k)) if k < pieces else t_out
        e = rotate(d1, step * k) if k < pieces else d2
        segs.append((p, add(p, mul(d, h)), sub(q, mul(e, h)), q))
        p, d = q, e
    return t_in, t_out, segs


def tangent_length(prev_pt, corner, next_pt, radius):
    d1 = unit(sub(corner, prev_pt))
    d2 = unit(sub(next_pt, corner))
    turn = math.atan2(cross(d1, d2), dot(d1, d2))
    if abs(turn) < math.radians(0.5):
        return 0.0
    return radius * math.tan(abs(turn) / 2.0)


def rounded_polyline(points, radius, keep=()):
    """An open path through `points` with each inner corner rounded by `radius` (shrunk where the
    legs are short). Returns (segments, anchor_of) where anchor_of maps the index of every point
    listed in `keep` (which must be straight-through points) to its anchor index."""
    pts = [points[0]]
    keep_at = {}
    for i in range(1, len(points)):
        if dist(points[i], pts[-1]) < 1e-6:
            continue
        pts.append(points[i])
        if i in keep:
            keep_at[len(pts) - 1] = i
    if len(pts) < 2:
        raise FilletError("a path needs two distinct points")
    radii = [0.0] * len(pts)
    for i in range(1, len(pts) - 1):
        leg = min(dist(pts[i - 1], pts[i]), dist(pts[i], pts[i + 1]))
        r = radius
        # Two roundings share a leg: keep each tangent within 45 % of it.
        while r > 0.05 and tangent_length(pts[i - 1], pts[i], pts[i + 1], r) > 0.45 * leg:
            r *= 0.9
        radii[i] = r
    segs = []
    anchor_of = {}
    cur = pts[0]
    for i in range(1, len(pts) - 1):
        t_in, t_out, arc = fillet(pts[i - 1], pts[i], pts[i + 1], radii[i])
        if i in keep_at:
            if arc:
                raise FilletError("the kept point %s is a corner" % (fmt(pts[i]),))
        if dist(cur, t_in) > 1e-6:
            segs.append(straight(cur, t_in))
        if i in keep_at:
            anchor_of[keep_at[i]] = len(segs)
        segs.extend(arc)
        cur = t_out
    segs.append(straight(cur, pts[-1]))
    return segs, anchor_of


def sample(segs, spacing=0.1):
    """A polyline that follows the segments, vertices at most about `spacing` apart."""
    out = [segs[0][0]]
    for seg in segs:
        net = dist(seg[0], seg[1]) + dist(seg[1], seg[2]) + dist(seg[2], seg[3])
        steps = max(1, int(math.ceil(net / spacing)))
        for k in range(1, steps + 1):
            out.append(bezier_point(seg, k / steps))
    return out


def closest_on_polyline(poly, p):
    """(distance from p, distance along the polyline) of the closest point."""
    best = (float("inf"), 0.0)
    along = 0.0
    for i in range(len(poly) - 1):
        a, b = poly[i], poly[i + 1]
        ab = sub(b, a)
        l2 = dot(ab, ab)
        seg_len = math.sqrt(l2)
        t = 0.0 if l2 == 0 else max(0.0, min(1.0, dot(sub(p, a), ab) / l2))
        d = dist(p, add(a, mul(ab, t)))
        if d < best[0] - 1e-9:
            best = (d, along + seg_len * t)
        along += seg_len
    return best


class SegmentGrid:
    """The segments of a polyline bucketed by square cells, for distance queries near a point."""

    def __init__(self, poly, cell=1.0):
        self.poly = poly
        self.cell = cell
        self.cells = {}
        for i in range(len(poly) - 1):
            (ax, az), (bx, bz) = poly[i], poly[i + 1]
            for cx in range(int(math.floor(min(ax, bx) / cell)), int(math.floor(max(ax, bx) / cell)) + 1):
                for cz in range(int(math.floor(min(az, bz) / cell)), int(math.floor(max(az, bz) / cell)) + 1):
                    self.cells.setdefault((cx, cz), []).append(i)

    def near(self, p, radius):
        """Indices of the segments that may lie within `radius` of p."""
        c = self.cell
        found = set()
        for cx in range(int(math.floor((p[0] - radius) / c)), int(math.floor((p[0] + radius) / c)) + 1):
            for cz in range(int(math.floor((p[1] - radius) / c)), int(math.floor((p[1] + radius) / c)) + 1):
                found.update(self.cells.get((cx, cz), ()))
        return found

    def distance(self, p, limit):
        """Distance from p to the polyline, or `limit` when it is farther than that."""
        best = limit
        px_, pz_ = p
        poly = self.poly
        for i in self.near(p, limit):
            (ax, az), (bx, bz) = poly[i], poly[i + 1]
            dx, dz = bx - ax, bz - az
            l2 = dx * dx + dz * dz
            t = 0.0 if l2 == 0 else max(0.0, min(1.0, ((px_ - ax) * dx + (pz_ - az) * dz) / l2))
            d = math.hypot(px_ - ax - dx * t, pz_ - az - dz * t)
            if d < best:
                best = d
        return best

    def crossings(self, other, merge=0.5):
        """Points where another polyline crosses this one (nearby hits merged)."""
        hits = []
        for j in range(len(other) - 1):
            a, b = other[j], other[j + 1]
            mid = lerp(a, b, 0.5)
            for i in self.near(mid, dist(a, b) / 2 + self.cell):
                q = segments_intersect(self.poly[i], self.poly[i + 1], a, b)
                if q is not None and all(dist(q, h) > merge for h in hits):
                    hits.append(q)
        return hits


def segments_intersect(a, b, c, d):
    """The intersection point of segments ab and cd, or None."""
    r = sub(b, a)
    s = sub(d, c)
    den = cross(r, s)
    if abs(den) < 1e-12:
        return None
    t = cross(sub(c, a), s) / den
    u = cross(sub(c, a), r) / den
    if 0 <= t <= 1 and 0 <= u <= 1:
        return add(a, mul(r, t))
    return None


def fmt(p):
    return "(%.2f, %.2f)" % (p[0], p[1])


# ------------------------------------------------------------------------------------------------
# Water (shapes: see tools/common/geometry.py)


def wet_spans(poly, shapes, margin=0.0):
    """The stretches of a polyline that run over water, as (start, end) point pairs."""
    spans = []
    start = None
    for i, p in enumerate(poly):
        wet = in_any_water(shapes, p, margin)
        if wet and start is None:
            start = poly[max(0, i - 1)]
        elif not wet and start is not None:
            spans.append((start, p))
            start = None
    if start is not None:
        spans.append((start, poly[-1]))
    return spans
