"""Tiny SVG writer for the UI sprites.

Only what the engine's rasteriser draws is used: rect, circle, ellipse, path, polygon, polyline,
line, groups with transforms, linear and radial gradients, fills, strokes and per-shape opacity.
No text, masks, filters or style sheets.
"""
import math


def _num(v):
    if isinstance(v, float):
        s = f"{v:.2f}".rstrip("0").rstrip(".")
        return "0" if s in ("-0", "") else s
    return str(v)


def _attrs(kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        name = k.rstrip("_").replace("_", "-")
        out.append(f'{name}="{_num(v)}"')
    return (" " + " ".join(out)) if out else ""


def rect(x, y, w, h, rx=0, **kw):
    return f"<rect{_attrs(dict(x=x, y=y, width=w, height=h, rx=rx or None, **kw))}/>"


def circle(cx, cy, r, **kw):
    return f"<circle{_attrs(dict(cx=cx, cy=cy, r=r, **kw))}/>"


def ellipse(cx, cy, rx, ry, **kw):
    return f"<ellipse{_attrs(dict(cx=cx, cy=cy, rx=rx, ry=ry, **kw))}/>"


def path(d, **kw):
    return f'<path d="{d}"{_attrs(kw)}/>'


def line(x1, y1, x2, y2, **kw):
    return f"<line{_attrs(dict(x1=x1, y1=y1, x2=x2, y2=y2, **kw))}/>"


def _pts(points):
    return " ".join(f"{_num(float(x))},{_num(float(y))}" for x, y in points)


def polygon(points, **kw):
    return f'<polygon points="{_pts(points)}"{_attrs(kw)}/>'


def polyline(points, **kw):
    return f'<polyline points="{_pts(points)}"{_attrs(kw)}/>'


def group(children, transform=None, **kw):
    body = "".join(children)
    return f"<g{_attrs(dict(transform=transform, **kw))}>{body}</g>"


def linear(id_, stops, x1=0, y1=0, x2=0, y2=1):
    """A vertical (default) gradient; stops are (offset 0..1, colour[, opacity])."""
    s = "".join(_stop(st) for st in stops)
    return f'<linearGradient id="{id_}" x1="{_num(x1)}" y1="{_num(y1)}" x2="{_num(x2)}" y2="{_num(y2)}">{s}</linearGradient>'


def radial(id_, stops, cx=0.5, cy=0.5, r=0.5):
    s = "".join(_stop(st) for st in stops)
    return f'<radialGradient id="{id_}" cx="{_num(cx)}" cy="{_num(cy)}" r="{_num(r)}">{s}</radialGradient>'


def _stop(st):
    off, colour = st[0], st[1]
    op = st[2] if len(st) > 2 else 1
    return f'<stop offset="{_num(float(off))}" stop-color="{colour}" stop-opacity="{_num(float(op))}"/>'


def document(width, height, body, defs=(), border=None):
    """A whole sprite. `border` (left, bottom, right, top) marks the unstretched edges of a
    nine-slice sprite, in sprite pixels."""
    extra = ""
    if border is not None:
        extra = ' data-border="' + " ".join(_num(b) for b in border) + '"'
    d = f"<defs>{''.join(defs)}</defs>" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}"{extra}>{d}{"".join(body)}</svg>\n')


# ---- geometry helpers ----

def star_points(cx, cy, r_out, r_in, n=5, rotation=-90.0):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rotation + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def arc_path(cx, cy, r, start_deg, end_deg):
    """An open arc from start to end angle (degrees, clockwise on screen, 0 = right)."""
    a0, a1 = math.radians(start_deg), math.radians(end_deg)
    x0, y0 = cx + r * math.cos(a0), cy + r * math.sin(a0)
    x1, y1 = cx + r * math.cos(a1), cy + r * math.sin(a1)
    large = 1 if (end_deg - start_deg) % 360 > 180 else 0
    return f"M{_num(x0)} {_num(y0)} A{_num(r)} {_num(r)} 0 {large} 1 {_num(x1)} {_num(y1)}"


def round_top_rect(x, y, w, h, r):
    """A rectangle with rounded top corners only."""
    return (f"M{x} {y + h} L{x} {y + r} Q{x} {y} {x + r} {y} L{x + w - r} {y} "
            f"Q{x + w} {y} {x + w} {y + r} L{x + w} {y + h} Z")


def round_bottom_rect(x, y, w, h, r):
    """A rectangle with rounded bottom corners only."""
    return (f"M{x} {y} L{x + w} {y} L{x + w} {y + h - r} Q{x + w} {y + h} {x + w - r} {y + h} "
            f"L{x + r} {y + h} Q{x} {y + h} {x} {y + h - r} Z")
