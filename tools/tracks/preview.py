"""Top-down SVG maps of the generated paths, for checking a description by eye.

One map per city and road level: water, every loop of the level (the main loop dark, alternatives
light), platforms with their ids (bridge station in orange), walking paths, the bus road and stop,
the terminus, the exits and the food stands. North is up.
"""

import os

import geometry as g

SCALE = 16  # pixels per unit
HALF = 22   # map half size in units


def px(p):
    return ((p[0] + HALF) * SCALE, (HALF - p[1]) * SCALE)


def polyline(pts, stroke, width, dash=None, opacity=1.0):
    d = " ".join("%.1f,%.1f" % px(p) for p in pts)
    extra = ' stroke-dasharray="%s"' % dash if dash else ""
    return ('<polyline points="%s" fill="none" stroke="%s" stroke-width="%.1f" stroke-opacity="%.2f"%s/>'
            % (d, stroke, width, opacity, extra))


def water_svg(shape):
    if "rect" in shape:
        x0, z0, x1, z1 = shape["rect"]
        a, b = px((x0, z1)), px((x1, z0))
        return '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="#4FB3E8"/>' % (a[0], a[1], b[0] - a[0], b[1] - a[1])
    if "ellipse" in shape:
        cx, cz, rx, rz = shape["ellipse"]
        c = px((cx, cz))
        return '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="#4FB3E8"/>' % (c[0], c[1], rx * SCALE, rz * SCALE)
    pts = " ".join("%.1f,%.1f" % px(p) for p in shape["poly"])
    return '<polygon points="%s" fill="#4FB3E8"/>' % pts


def box(centre, along, across, heading, fill):
    side = g.left(heading)
    corners = []
    for sa, sb in ((1, 1), (1, -1), (-1, -1), (-1, 1)):
        corners.append(g.add(centre, g.add(g.mul(heading, sa * along / 2), g.mul(side, sb * across / 2))))
    pts = " ".join("%.1f,%.1f" % px(p) for p in corners)
    return '<polygon points="%s" fill="%s" stroke="#555" stroke-width="1"/>' % (pts, fill)


def text(p, s, size=13, fill="#222"):
    q = px(p)
    return '<text x="%.1f" y="%.1f" font-size="%d" font-family="DejaVu Sans" fill="%s">%s</text>' % (q[0], q[1], size, fill, s)


def city_level_svg(city, lv, exits, stands, terminus):
    size = 2 * HALF * SCALE
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">' % (size, size),
           '<rect width="100%" height="100%" fill="#7CC36B"/>']
    box_a, box_b = px((-20, 20)), px((20, -20))
    out.append('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="none" stroke="#5FA653" stroke-width="2"/>'
               % (box_a[0], box_a[1], box_b[0] - box_a[0], box_b[1] - box_a[1]))
    for w in city["water"]:
        out.append(water_svg(w))
    out.append(polyline(city["bus_poly"], "#B8BEC7", 10))
    for name, segs in exits.items():
        out.append(polyline(g.sample(segs, 0.2), "#E8D9A0", 3))
    for name, s in stands.items():
        out.append(box(s["plot"], s["size"][2], s["size"][0], (0, 1), "#FF8C69"))
        out.append(text(g.add(s["plot"], (-1.2, -2.2)), name, 12))
    out.append(box(terminus["building"], terminus["building_size"][0], terminus["building_size"][2], (1, 0), "#9E7B5B"))
    out.append(box(terminus["platform"], terminus["platform_size"][2], terminus["platform_size"][0], (1, 0), "#B8BEC7"))
    for k, loop in reversed(list(enumerate(lv["loops"]))):
        out.append(polyline(loop.poly, "#5A4636" if k == 0 else "#A0826D", 4 if k == 0 else 3, None if k == 0 else "8,5"))
    start = lv["loops"][0].start
    out.append(text(g.add(start, (0.2, 0.4)), "start", 11))
    for s in lv["stations"]:
        out.append(polyline(g.sample(s["walk"], 0.2), "#E86A92" if s["bridge"] else "#FFFFFF", 2, "4,3"))
    for s in lv["stations"]:
        out.append(box(s["platform"], 2.4, 1.4, s["heading"], "#F2C14E" if s["bridge"] else "#B8BEC7"))
        out.append(text(g.add(s["platform"], g.mul(s["inward"], 1.4)), str(s["id"]), 15, "#000"))
    if city["bridge"]:
        out.append(polyline([tuple(city["bridge"]["from"]), tuple(city["bridge"]["to"])], "#8B6B4E", 6))
    out.append('<circle cx="%.1f" cy="%.1f" r="6" fill="#FFC83D" stroke="#333"/>' % px(city["stop"]))
    out.append('<circle cx="%.1f" cy="%.1f" r="4" fill="#FFFFFF" stroke="#333"/>' % px(city["walk_start"]))
    out.append(text((-21, 21), "%s %s level %d: %d station(s), %d loop(s), length %.1f"
                    % (city["scene"], city["desc"].get("title", ""), lv["level"], len(lv["stations"]),
                       len(lv["loops"]), lv["loops"][0].length), 16))
    out.append("</svg>")
    return "\n".join(out)


def write_all(folder, cities, exits, stands, terminus):
    os.makedirs(folder, exist_ok=True)
    n = 0
    for city in cities:
        for lv in city["levels"]:
            path = os.path.join(folder, "%s_L%d.svg" % (city["scene"], lv["level"]))
            with open(path, "w", encoding="utf-8") as f:
                f.write(city_level_svg(city, lv, exits, stands, terminus))
            n += 1
    print("drew %d maps in %s" % (n, folder))
