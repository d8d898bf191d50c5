"""Track loops and the stations beside them.

Every loop is a rectangle with rounded (and optionally cut) corners whose south side is the shared
main line z = SOUTH_Z. Trains run counter-clockwise seen from above: east along the main line, north
up the east side, west along the north side, south down the west side, and back east into the
terminus. The path starts at START_X on the main line just past the terminus, so a round ends by
unloading at the terminus (the last anchor, flagged as final station) and rolling on to the start.
"""

import geometry as g

SOUTH_Z = -10.0
TERMINUS_X = 0.0
START_X = 4.0

# Station platform: beside the line on the inside of the loop.
PLATFORM_OFFSET = 1.3  # track centre line to platform centre (the walking paths end here)
PLATFORM_LENGTH = 2.4
PLATFORM_WIDTH = 1.4
COLLIDER_SIZE = (2.0, 2.0, 3.0)  # across, height, along the line
COLLIDER_OFFSET = 1.5
SHELTER_OFFSET = 1.85

CORNERS = ("se", "ne", "nw", "sw")
EDGE_OF = {("se", "ne"): "e", ("ne", "nw"): "n", ("nw", "sw"): "w", ("sw", "se"): "s"}


class TrackError(ValueError):
    pass


def corner_value(shape, key, corner, default=0.0):
    v = shape.get(key, default)
    if isinstance(v, dict):
        return float(v.get(corner, v.get("all", default)))
    return float(v)


class Loop:
    """One closed track loop built from a level description {"w", "e", "n", "r", "cut"}."""

    def __init__(self, shape, name):
        self.name = name
        self.shape = shape
        w, e, n = float(shape["w"]), float(shape["e"]), float(shape["n"])
        s = SOUTH_Z
        base = {"se": (e, s), "ne": (e, n), "nw": (-w, n), "sw": (-w, s)}
        verts = []  # (point, corner, radius)
        for i, c in enumerate(CORNERS):
            k = base[c]
            p = base[CORNERS[i - 1]]
            q = base[CORNERS[(i + 1) % 4]]
            cut = corner_value(shape, "cut", c)
            r = corner_value(shape, "r", c, 3.0)
            if cut > 0:
                verts.append((g.add(k, g.mul(g.unit(g.sub(p, k)), cut)), c, r))
                verts.append((g.add(k, g.mul(g.unit(g.sub(q, k)), cut)), c, r))
            else:
                verts.append((k, c, r))
        self.verts = verts
        m = len(verts)
        fil = []
        for i in range(m):
            pt, _, r = verts[i]
            fil.append(g.fillet(verts[i - 1][0], pt, verts[(i + 1) % m][0], r))
        # Each side must hold the roundings at both of its ends.
        self.edges = []  # (name, straight start, straight end, direction)
        for i in range(m):
            j = (i + 1) % m
            a, ca, _ = verts[i]
            b, cb, _ = verts[j]
            name = ca if ca == cb else EDGE_OF[(ca, cb)]
            start, end = fil[i][1], fil[j][0]
            d = g.unit(g.sub(b, a))
            if g.dot(g.sub(end, start), d) < -1e-6:
                raise TrackError("%s: the corners at %s and %s overlap on side %s"
                                 % (name_of(self), g.fmt(a), g.fmt(b), name))
            self.edges.append((name, start, end, d))
        south = self.edge("s")
        if south[1][0] > TERMINUS_X - 3.0:
            raise TrackError("%s: the south-west corner reaches the terminus (x = %.2f)"
                             % (name_of(self), south[1][0]))
        if south[2][0] < START_X + 0.5:
            raise TrackError("%s: the south-east corner reaches the start of the line (x = %.2f)"
                             % (name_of(self), south[2][0]))

        # Path order: start, every corner in turn, the terminus, back to the start.
        start = (START_X, s)
        terminus = (TERMINUS_X, s)
        segs = []
        cur = start
        for i in range(m):
            t_in, t_out, arc = fil[i]
            if g.dist(cur, t_in) > 1e-6:
                segs.append(g.straight(cur, t_in))
            segs.extend(arc)
            cur = t_out
        segs.append(g.straight(cur, terminus))
        self.final_anchor = len(segs)
        segs.append(g.straight(terminus, start))
        self.segments = segs
        self.start = start
        self.terminus = terminus
        self.poly = g.sample(segs, 0.1)
        self.grid = g.SegmentGrid(self.poly)
        self.outline = self.poly[::5]
        self.length = g.polyline_length(self.poly)
        self.terminus_distance = g.closest_on_polyline(self.poly, terminus)[1]

    def edge(self, name):
        for e in self.edges:
            if e[0] == name:
                return e
        raise TrackError("%s has no side named %r (sides: %s)"
                         % (name_of(self), name, ", ".join(x[0] for x in self.edges)))

    def inside(self, p):
        return g.inside_polygon(self.outline, p)

    def clearance(self, p, limit=4.0):
        """Distance from p to the track centre line (`limit` when farther)."""
        return self.grid.distance(p, limit)

    def place_station(self, side, at):
        """The point of the line at `at` on side `side` (a coordinate along an east, west, north or
        south side; a fraction 0..1 along a cut corner), with the heading there."""
        name, start, end, d = self.edge(side)
        a, b = self.edge_line(name)
        if name in EDGE_OF.values():
            axis = 1 if name in ("e", "w") else 0
            q = g.lerp(a, b, (at - a[axis]) / (b[axis] - a[axis]))
        else:
            q = g.lerp(a, b, at)
        along = g.dot(g.sub(q, start), d)
        span = g.dot(g.sub(end, start), d)
        room = PLATFORM_LENGTH / 2 + 0.2
        if along < room or along > span - room:
            raise TrackError("%s: a platform at %s %s does not fit the straight part of that side"
                             % (name_of(self), side, at))
        return q, d

    def edge_line(self, name):
        for i, (n, _, _, _) in enumerate(self.edges):
            if n == name:
                return self.verts[i][0], self.verts[(i + 1) % len(self.verts)][0]
        raise TrackError("no side %r" % name)


def name_of(loop):
    return loop.name


def station_geometry(q, d):
    """Platform, shelter and tap collider of a station whose line point is q, heading d."""
    inward = g.left(d)
    platform = g.add(q, g.mul(inward, PLATFORM_OFFSET))
    collider = g.add(q, g.mul(inward, COLLIDER_OFFSET))
    shelter = g.add(q, g.mul(inward, SHELTER_OFFSET))
    return {
        "track": q,
        "heading": d,
        "inward": inward,
        "platform": platform,
        "collider": collider,
        "shelter": shelter,
        "yaw": g.yaw_of(d),
        "shelter_yaw": g.yaw_of(g.mul(inward, -1.0)),
    }


def build_level_loops(level_shape, prefix):
    """The main loop of a level and its alternatives (dicts of overrides of the main shape)."""
    loops = [Loop(level_shape, prefix + "/" + loop_name(0))]
    for k, alt in enumerate(level_shape.get("alts", [])):
        shape = dict(level_shape)
        for key, value in alt.items():
            if isinstance(value, dict) and isinstance(shape.get(key), dict):
                merged = dict(shape[key])
                merged.update(value)
                shape[key] = merged
            elif isinstance(value, dict):
                merged = {c: shape.get(key, 3.0 if key == "r" else 0.0) for c in CORNERS}
                merged.update(value)
                shape[key] = merged
            else:
                shape[key] = value
        shape.pop("alts", None)
        loops.append(Loop(shape, prefix + "/" + loop_name(k + 1)))
    return loops


def loop_name(index):
    return "Loop_%s" % chr(ord("A") + index)
