"""Plane geometry for the city templates: path sampling, water runs and the free-space grid.

Points are (x, z) tuples in world units; x east, z north. The plane basics and the water tests are
shared with the track generator (tools/common/geometry.py) and re-exported here.
"""

import math

from common.geometry import (  # noqa: F401  (the ones the city modules use are re-exported)
    add, bezier_point, dist, distance_to_polyline, in_any_water, in_water, left, mul,
    point_segment_distance, sub, unit, yaw_of)


def heading(yaw):
    r = math.radians(yaw)
    return (math.sin(r), math.cos(r))


def rotate_local(p, yaw):
    """A point given in an object's space (x right, z forward) turned by the object's yaw."""
    r = math.radians(yaw)
    c, s = math.cos(r), math.sin(r)
    return (p[0] * c + p[1] * s, -p[0] * s + p[1] * c)


# ------------------------------------------------------------------------------------------------
# Paths


def xz(v):
    return (float(v[0]), float(v[2]))


def bezier_segments(entry):
    """The cubic segments of a PathCreator entry as lists of four (x, z) points."""
    anchors = entry["anchors"]
    closed = entry.get("closed", False)
    n = len(anchors)
    segs = []
    count = n if closed else n - 1
    for k in range(count):
        a, b = anchors[k], anchors[(k + 1) % n]
        p0, p3 = xz(a["p"]), xz(b["p"])
        p1 = xz(a["out"]) if "out" in a else add(p0, mul(sub(p3, p0), 1 / 3))
        p2 = xz(b["in"]) if "in" in b else add(p3, mul(sub(p0, p3), 1 / 3))
        segs.append((p0, p1, p2, p3))
    return segs


def sample_path(entry, step=0.4):
    """A polyline along the path, points about `step` apart (corners kept)."""
    out = []
    for seg in bezier_segments(entry):
        rough = dist(seg[0], seg[1]) + dist(seg[1], seg[2]) + dist(seg[2], seg[3])
        straight = dist(seg[0], seg[3])
        n = 1 if rough - straight < 1e-3 else max(2, int(math.ceil(rough / step)))
        for i in range(n):
            p = bezier_point(seg, i / n)
            if not out or dist(p, out[-1]) > 1e-6:
                out.append(p)
    if not entry.get("closed", False):
        last = bezier_segments(entry)[-1][3]
        if not out or dist(last, out[-1]) > 1e-6:
            out.append(last)
    return out


def resample(poly, step, closed=False):
    """Points every `step` along a polyline (for rows of trees and lamps)."""
    pts = list(poly) + ([poly[0]] if closed else [])
    out = []
    walked, nxt = 0.0, step * 0.5
    for i in range(len(pts) - 1):
        a, b = pts[i], pts[i + 1]
        seg = dist(a, b)
        d = unit(sub(b, a))
        while nxt <= walked + seg:
            out.append((add(a, mul(d, nxt - walked)), d))
            nxt += step
        walked += seg
    return out


# ------------------------------------------------------------------------------------------------
# Water


def dry_runs(poly, water, margin=0.0):
    """The parts of a polyline that stay out of the water, as separate polylines."""
    runs, cur = [], []
    for p in poly:
        if in_any_water(water, p, margin):
            if len(cur) > 1:
                runs.append(cur)
            cur = []
        else:
            cur.append(p)
    if len(cur) > 1:
        runs.append(cur)
    return runs


def wet_runs(poly, water, margin=0.0):
    runs, cur = [], []
    for i, p in enumerate(poly):
        if in_any_water(water, p, margin):
            if not cur and i > 0:
                cur.append(poly[i - 1])
            cur.append(p)
        elif cur:
            cur.append(p)
            runs.append(cur)
            cur = []
    if len(cur) > 1:
        runs.append(cur)
    return runs


# ------------------------------------------------------------------------------------------------
# Free space


class Grid:
    """Cells of the map that are taken. Placement asks whether a footprint is free, then takes it."""

    def __init__(self, half=26.0, cell=0.25):
        self.half = half
        self.cell = cell
        self.n = int(round(2 * half / cell))
        self.taken = bytearray(self.n * self.n)

    def _range(self, lo, hi):
        i0 = max(0, int(math.floor((lo + self.half) / self.cell)))
        i1 = min(self.n - 1, int(math.floor((hi + self.half) / self.cell)))
        return i0, i1

    def centre(self, i):
        return -self.half + (i + 0.5) * self.cell

    def take_polyline(self, poly, radius, closed=False):
        pts = list(poly) + ([poly[0]] if closed else [])
        for k in range(len(pts) - 1):
            a, b = pts[k], pts[k + 1]
            ix0, ix1 = self._range(min(a[0], b[0]) - radius, max(a[0], b[0]) + radius)
            iz0, iz1 = self._range(min(a[1], b[1]) - radius, max(a[1], b[1]) + radius)
            for iz in range(iz0, iz1 + 1):
                cz = self.centre(iz)
                row = iz * self.n
                for ix in range(ix0, ix1 + 1):
                    if not self.taken[row + ix] and point_segment_distance((self.centre(ix), cz), a, b) <= radius:
                        self.taken[row + ix] = 1

    def take_box(self, centre, size, yaw=0.0, margin=0.0):
        hx, hz = size[0] / 2 + margin, size[1] / 2 + margin
        reach = math.hypot(hx, hz)
        ix0, ix1 = self._range(centre[0] - reach, centre[0] + reach)
        iz0, iz1 = self._range(centre[1] - reach, centre[1] + reach)
        for iz in range(iz0, iz1 + 1):
            for ix in range(ix0, ix1 + 1):
                local = rotate_local(sub((self.centre(ix), self.centre(iz)), centre), -yaw)
                if abs(local[0]) <= hx and abs(local[1]) <= hz:
                    self.taken[iz * self.n + ix] = 1

    def take_disc(self, centre, radius):
        self.take_polyline([centre, centre], radius)

    def take_water(self, water, margin):
        for iz in range(self.n):
            cz = self.centre(iz)
            for ix in range(self.n):
                if in_any_water(water, (self.centre(ix), cz), margin):
                    self.taken[iz * self.n + ix] = 1

    def take_outside(self, limit):
        for iz in range(self.n):
            for ix in range(self.n):
                if abs(self.centre(ix)) > limit or abs(self.centre(iz)) > limit:
                    self.taken[iz * self.n + ix] = 1

    def _centre_range(self, lo, hi):
        """Indices of the cells whose centres lie within lo … hi."""
        i0 = max(0, int(math.ceil((lo + self.half) / self.cell - 0.5)))
        i1 = min(self.n - 1, int(math.floor((hi + self.half) / self.cell - 0.5)))
        return i0, i1

    def free_box(self, centre, size, yaw=0.0, margin=0.0):
        hx, hz = size[0] / 2 + margin, size[1] / 2 + margin
        reach = math.hypot(hx, hz)
        if abs(centre[0]) + reach > self.half or abs(centre[1]) + reach > self.half:
            return False
        if abs(yaw % 180.0) < 1e-9:
            ix0, ix1 = self._centre_range(centre[0] - hx, centre[0] + hx)
            iz0, iz1 = self._centre_range(centre[1] - hz, centre[1] + hz)
            if ix1 < ix0:
                return True
            for iz in range(iz0, iz1 + 1):
                if 1 in self.taken[iz * self.n + ix0:iz * self.n + ix1 + 1]:
                    return False
            return True
        ix0, ix1 = self._range(centre[0] - reach, centre[0] + reach)
        iz0, iz1 = self._range(centre[1] - reach, centre[1] + reach)
        for iz in range(iz0, iz1 + 1):
            for ix in range(ix0, ix1 + 1):
                if self.taken[iz * self.n + ix]:
                    local = rotate_local(sub((self.centre(ix), self.centre(iz)), centre), -yaw)
                    if abs(local[0]) <= hx and abs(local[1]) <= hz:
                        return False
        return True

    def free_disc(self, centre, radius):
        return self.free_box(centre, (2 * radius, 2 * radius))

    def copy(self):
        out = Grid(self.half, self.cell)
        out.taken = bytearray(self.taken)
        return out

    @staticmethod
    def union(*grids):
        out = grids[0].copy()
        acc = int.from_bytes(out.taken, "little")
        for other in grids[1:]:
            acc |= int.from_bytes(other.taken, "little")
        out.taken = bytearray(acc.to_bytes(len(out.taken), "little"))
        return out
