"""Plane geometry shared by the track and city generators.

Points are (x, z) tuples in the ground plane (x east, z north; the world is Y up with the ground at
y = 0). A cubic Bézier segment is a tuple of four points (p0, c1, c2, p3).

Water shapes: {"rect": [x0, z0, x1, z1]}, {"ellipse": [cx, cz, rx, rz]}, {"poly": [[x, z], ...]}.
"""

import math


def add(a, b):
    return (a[0] + b[0], a[1] + b[1])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1])


def mul(a, s):
    return (a[0] * s, a[1] * s)


def length(a):
    return math.hypot(a[0], a[1])


def dist(a, b):
    return length(sub(a, b))


def unit(a):
    n = length(a)
    return (a[0] / n, a[1] / n) if n > 1e-12 else (0.0, 0.0)


def left(d):
    """The direction a quarter turn counter-clockwise (seen from above) of d: the inside of a
    counter-clockwise loop."""
    return (-d[1], d[0])


def yaw_of(d):
    """Yaw in degrees (0..360) of a heading, 0 = north (+z), 90 = east (+x)."""
    return math.degrees(math.atan2(d[0], d[1])) % 360.0


def bezier_point(seg, t):
    u = 1.0 - t
    a, b, c, d = seg
    return (
        u * u * u * a[0] + 3 * u * u * t * b[0] + 3 * u * t * t * c[0] + t * t * t * d[0],
        u * u * u * a[1] + 3 * u * u * t * b[1] + 3 * u * t * t * c[1] + t * t * t * d[1],
    )


def polyline_length(poly):
    return sum(dist(poly[i], poly[i + 1]) for i in range(len(poly) - 1))


def point_segment_distance(p, a, b):
    ab = sub(b, a)
    l2 = ab[0] * ab[0] + ab[1] * ab[1]
    t = 0.0 if l2 < 1e-12 else max(0.0, min(1.0, ((p[0] - a[0]) * ab[0] + (p[1] - a[1]) * ab[1]) / l2))
    return dist(p, add(a, mul(ab, t)))


def distance_to_polyline(p, poly, closed=False):
    pts = list(poly) + ([poly[0]] if closed else [])
    return min(point_segment_distance(p, pts[i], pts[i + 1]) for i in range(len(pts) - 1))


def inside_polygon(poly, p):
    """Even-odd rule; `poly` is a closed polyline (first point repeated or not)."""
    x, z = p
    inside = False
    n = len(poly)
    for i in range(n):
        a, b = poly[i], poly[(i + 1) % n]
        if (a[1] > z) != (b[1] > z):
            xi = a[0] + (z - a[1]) * (b[0] - a[0]) / (b[1] - a[1])
            if xi > x:
                inside = not inside
    return inside


def in_water(shape, p, margin=0.0):
    """Whether p lies in the water shape or within `margin` of it. A rectangle may name its
    corners in either order; a shape of any other kind is an error, never dry land."""
    if "rect" in shape:
        x0, z0, x1, z1 = shape["rect"]
        return (min(x0, x1) - margin <= p[0] <= max(x0, x1) + margin
                and min(z0, z1) - margin <= p[1] <= max(z0, z1) + margin)
    if "ellipse" in shape:
        cx, cz, rx, rz = shape["ellipse"]
        return ((p[0] - cx) / (rx + margin)) ** 2 + ((p[1] - cz) / (rz + margin)) ** 2 <= 1.0
    if "poly" in shape:
        poly = [tuple(q) for q in shape["poly"]]
        if inside_polygon(poly, p):
            return True
        return margin > 0 and distance_to_polyline(p, poly, closed=True) <= margin
    raise ValueError("unknown water shape %r" % (shape,))


def in_any_water(shapes, p, margin=0.0):
    return any(in_water(s, p, margin) for s in shapes)
