"""Sprites of things in the world: the bank jar by fill level, the city tiles of the city list, the
ornaments and facilities of the purchase lists, and the gift-card faces of the exchange mall."""
import palette as P
from icons import sparkle, stroke, tree
from svg import circle, document, ellipse, group, line, linear, path, polygon, rect


# ---- bank: a side-button tile holding a jar of dollars that fills up ----

def jar_left(y):
    """x of the jar's left wall at height y (its shoulder is a quadratic curve from y 48 to 80)."""
    if y >= 80:
        return 38.0
    best = (1e9, 46.0)
    for i in range(101):
        t = i / 100
        by = (1 - t) ** 2 * 48 + 2 * (1 - t) * t * 60 + t * t * 80
        bx = (1 - t) ** 2 * 46 + 2 * (1 - t) * t * 38 + t * t * 38
        best = min(best, (abs(by - y), bx))
    return best[1]


def jar_fill(top, bottom=116):
    """The inside of the jar between two heights, as a polygon."""
    ys = [top + (min(bottom, 80) - top) * i / 8 for i in range(9)] if top < 80 else [top]
    ys = [y for y in ys if y <= bottom] + [bottom]
    left = [(jar_left(y) + 1, y) for y in ys]
    right = [(160 - x, y) for x, y in reversed(left)]
    return left + right


def bank(level, full=False):
    size = 160
    body = [rect(0, 8, size, size - 8, 36, fill=P.LINE_DARK), rect(0, 0, size, size - 8, 36, fill=P.WHITE)]
    jar = "M50 34 L110 34 L114 48 Q122 60 122 80 L122 116 Q122 130 108 130 L52 130 Q38 130 38 116 L38 80 Q38 60 46 48 Z"
    body.append(path(jar, fill="#DFF3FF"))
    if level > 0:
        top = 130 - 84 * level
        body += [polygon(jar_fill(top), fill=P.CASH), polygon(jar_fill(top, top + 8), fill="#8FE3B0")]
        body.append(path("M38 116 L122 116 Q122 130 108 130 L52 130 Q38 130 38 116 Z", fill=P.CASH_DARK))
        if level > 0.35:
            body += [rect(52, top + 16, 30, 16, 4, fill=P.CASH_DARK, transform=f"rotate(-12 67 {top + 24})"),
                     rect(78, top + 30, 30, 16, 4, fill=P.CASH_DARK, transform=f"rotate(10 93 {top + 38})")]
    body += [path(jar, fill="none", stroke=P.HEADER, stroke_width=5, stroke_linejoin="round"),
             rect(44, 22, 72, 16, 6, fill=P.HEADER),
             rect(48, 56, 8, 40, 4, fill=P.WHITE, opacity=0.6)]
    if full:
        body += [sparkle(126, 30, 14, P.YELLOW), sparkle(30, 44, 10, P.YELLOW), sparkle(132, 96, 8, P.YELLOW)]
    return document(size, size, body)


# ---- city tiles ----

CITIES = {
    1: dict(name="Maple Harbor", sky=("#BFE6FA", "#E9F7FF"), roof=P.TRAIN_RED, wall="#FFF4E6", mark="lighthouse"),
    2: dict(name="Cedar Falls", sky=("#C9F0D6", "#EFFFF4"), roof="#2F8F5B", wall="#F4EBDD", mark="falls"),
    3: dict(name="Brightwater", sky=("#9FD8FF", "#E6F6FF"), roof=P.BLUE, wall="#FFFFFF", mark="sun"),
    4: dict(name="Ironbridge", sky=("#D6DCE6", "#F2F4F8"), roof="#6B7384", wall="#E8E2D8", mark="bridge"),
    5: dict(name="Sunset Bay", sky=("#FFB37A", "#FFE0B8"), roof="#E86A4B", wall="#FFF0E0", mark="palm"),
    6: dict(name="Pinecrest", sky=("#BCD9EE", "#EEF6FB"), roof="#3E6B4A", wall="#EFE6DA", mark="pines"),
    7: dict(name="Silverlake", sky=("#B9B3E8", "#ECEAFB"), roof=P.PURPLE, wall="#F5F3FF", mark="moon"),
    8: dict(name="Zanbury Central", sky=("#FFE7A3", "#FFF7DC"), roof=P.HEADER, wall="#FFFFFF", mark="towers"),
}


def house(x, base, w, h, wall, roof):
    return [rect(x, base - h, w, h, 3, fill=wall), polygon([(x - 4, base - h), (x + w / 2, base - h - w * 0.55),
                                                           (x + w + 4, base - h)], fill=roof),
            rect(x + w * 0.3, base - h * 0.55, w * 0.4, h * 0.3, 2, fill=P.WATER_DARK, opacity=0.7)]


def landmark(kind, c):
    if kind == "lighthouse":
        return [polygon([(120, 96), (126, 40), (138, 40), (144, 96)], fill=P.WHITE),
                rect(123, 56, 18, 10, fill=P.TRAIN_RED), rect(121, 76, 22, 10, fill=P.TRAIN_RED),
                rect(124, 30, 16, 12, 3, fill=P.YELLOW), polygon([(122, 30), (132, 20), (142, 30)], fill=P.TRAIN_RED)]
    if kind == "falls":
        return [polygon([(112, 40), (150, 40), (150, 104), (112, 104)], fill="#6B8F5E"),
                rect(122, 40, 18, 66, fill="#BFE9FF"), rect(126, 40, 4, 66, fill=P.WHITE, opacity=0.8)]
    if kind == "sun":
        return [circle(124, 40, 20, fill=P.YELLOW), circle(124, 40, 28, fill=P.YELLOW, opacity=0.3)]
    if kind == "bridge":
        return [path("M96 104 Q128 52 160 104", **stroke("#E8773C", 8)),
                line(96, 86, 160, 86, **stroke("#E8773C", 6)),
                line(112, 86, 112, 104, **stroke("#E8773C", 4)), line(144, 86, 144, 104, **stroke("#E8773C", 4))]
    if kind == "palm":
        return [path("M128 104 Q124 70 134 44", **stroke(P.SLEEPER, 7)),
                ellipse(120, 44, 18, 6, fill=P.GRASS_DARK, transform="rotate(-20 120 44)"),
                ellipse(148, 44, 18, 6, fill=P.GRASS_DARK, transform="rotate(20 148 44)"),
                ellipse(134, 36, 6, 16, fill=P.GRASS, transform="rotate(10 134 36)"),
                circle(40, 34, 16, fill="#FFE08A", opacity=0.9)]
    if kind == "pines":
        out = [polygon([(96, 104), (132, 30), (168, 104)], fill="#9AA9B8")]
        for x in (108, 126, 144):
            out.append(polygon([(x - 12, 104), (x, 62), (x + 12, 104)], fill="#2F6B45"))
        return out
    if kind == "moon":
        return [circle(126, 36, 16, fill="#F4F2FF"), circle(134, 30, 14, fill=c["sky"][0])]
    if kind == "towers":
        return [rect(108, 30, 18, 74, 3, fill=P.GOLD_DARK), rect(130, 14, 20, 90, 3, fill=P.HEADER),
                polygon([(130, 14), (140, 2), (150, 14)], fill=P.GOLD), rect(135, 26, 10, 6, fill=P.GOLD)]
    return []


def city(index):
    c = CITIES[index]
    size = 160
    defs = [linear(f"sky{index}", [(0, c["sky"][0]), (1, c["sky"][1])])]
    body = [rect(0, 0, size, size, 32, fill=f"url(#sky{index})")]
    body += landmark(c["mark"], c)
    body += [path("M0 104 L160 104 L160 128 Q160 160 128 160 L32 160 Q0 160 0 128 Z", fill=P.WATER),
             rect(0, 96, size, 14, fill=P.GRASS), rect(0, 108, size, 5, fill=P.GRASS_DARK)]
    body += house(14, 98, 26, 26, c["wall"], c["roof"]) + house(48, 98, 30, 38, c["wall"], c["roof"])
    body += house(84, 98, 22, 22, c["wall"], c["roof"])
    body += [line(10, 128, 150, 128, stroke=P.WHITE, stroke_width=3, opacity=0.5, stroke_dasharray="10 8"),
             rect(4, 4, 152, 152, 30, fill="none", stroke=P.WHITE, stroke_width=4, opacity=0.7)]
    return document(size, size, body, defs=defs)


# ---- ornaments ----

def orn_tree():
    return document(128, 128, tree() + [ellipse(64, 120, 30, 5, fill=P.GRASS_DARK, opacity=0.6)])


def flower(cx, cy, colour, r=10):
    petals = [circle(cx + r * dx, cy + r * dy, r * 0.75, fill=colour)
              for dx, dy in ((0, -1), (0.95, -0.3), (0.6, 0.8), (-0.6, 0.8), (-0.95, -0.3))]
    return petals + [circle(cx, cy, r * 0.55, fill=P.YELLOW)]


def orn_flower():
    body = [rect(8, 92, 112, 28, 10, fill=P.SLEEPER), rect(12, 86, 104, 14, 7, fill=P.GRASS_DARK)]
    for cx, cy, col in ((30, 66, P.P2), (64, 52, P.P1), (98, 66, P.P3), (46, 82, P.TRAIN_RED), (82, 82, P.P2)):
        body += [line(cx, cy, cx, 92, **stroke(P.GRASS_DARK, 4))] + flower(cx, cy, col)
    return document(128, 128, body)


def orn_pottedplant():
    body = [ellipse(64, 46, 34, 30, fill=P.GRASS_DARK), ellipse(48, 40, 18, 24, fill=P.GRASS, transform="rotate(-25 48 40)"),
            ellipse(80, 40, 18, 24, fill=P.GRASS, transform="rotate(25 80 40)"),
            ellipse(64, 30, 14, 22, fill=P.GRASS),
            polygon([(34, 70), (94, 70), (86, 120), (42, 120)], fill=P.TERRACOTTA),
            rect(30, 64, 68, 14, 5, fill="#E68A60")]
    return document(128, 128, body)


def orn_streetlight():
    body = [rect(58, 30, 12, 88, 4, fill=P.HEADER), rect(46, 112, 36, 10, 4, fill=P.HEADER),
            path("M40 32 L88 32 L78 14 L50 14 Z", fill=P.HEADER), rect(48, 32, 32, 14, 4, fill=P.YELLOW),
            ellipse(64, 52, 28, 10, fill=P.YELLOW, opacity=0.35)]
    return document(128, 128, body)


# ---- facilities ----

def fac_busstop():
    body = [rect(8, 104, 112, 14, 6, fill=P.ROAD), rect(18, 42, 6, 64, fill=P.HEADER), rect(80, 42, 6, 64, fill=P.HEADER),
            rect(12, 34, 80, 12, 4, fill=P.BLUE), rect(22, 52, 60, 40, 4, fill="#DFF3FF", opacity=0.8),
            rect(28, 86, 48, 8, 3, fill=P.SLEEPER),
            rect(104, 30, 6, 76, fill=P.HEADER), circle(107, 28, 14, fill=P.TRAIN_RED), circle(107, 28, 8, fill=P.WHITE)]
    return document(128, 128, body)


def fac_bridge():
    body = [rect(0, 80, 128, 48, fill=P.WATER), path("M4 84 Q64 14 124 84", **stroke("#E8773C", 10)),
            rect(0, 76, 128, 12, fill=P.KERB), rect(0, 72, 128, 6, fill=P.ROAD)]
    for x in (24, 44, 64, 84, 104):
        body.append(line(x, 76, x, 38 + abs(64 - x) * 0.55, **stroke("#E8773C", 4)))
    body += [rect(10, 88, 10, 40, fill=P.KERB), rect(108, 88, 10, 40, fill=P.KERB),
             line(20, 108, 50, 108, stroke=P.WHITE, stroke_width=3, opacity=0.6)]
    return document(128, 128, body)


def awning(x, y, w, colour):
    stripes = []
    n = 5
    for i in range(n):
        stripes.append(rect(x + i * w / n, y, w / n, 18, fill=colour if i % 2 == 0 else P.WHITE))
    return stripes + [path(f"M{x} {y + 18} " + " ".join(
        f"Q{x + (i + 0.5) * w / n} {y + 30} {x + (i + 1) * w / n} {y + 18}" for i in range(n)), fill=colour)]


def fac_fastfood():
    body = [rect(14, 52, 100, 64, 6, fill="#FFF4E6"), rect(14, 104, 100, 14, 4, fill=P.SLEEPER),
            rect(24, 64, 80, 26, 4, fill=P.HEADER, opacity=0.85)] + awning(8, 34, 112, P.TRAIN_RED)
    body += [ellipse(64, 20, 22, 9, fill="#E8A34B"), rect(42, 20, 44, 6, fill=P.GRASS), rect(42, 26, 44, 5, fill="#8B4A2B"),
             ellipse(64, 32, 22, 5, fill="#E8A34B")]
    return document(128, 128, body)


def fac_donut():
    body = [rect(14, 60, 100, 56, 6, fill="#FFF0F5"), rect(14, 104, 100, 14, 4, fill=P.SLEEPER)] + awning(8, 44, 112, P.P2)
    body += [circle(64, 28, 24, fill="#E0A060"), circle(64, 26, 22, fill="#FF9DBA"), circle(64, 26, 8, fill="#FFF0F5")]
    for dx, dy, col in ((-12, -10, P.P3), (10, -12, P.YELLOW), (14, 6, P.WHITE), (-14, 8, P.GREEN)):
        body.append(rect(64 + dx - 3, 26 + dy - 1.5, 6, 3, 1.5, fill=col))
    return document(128, 128, body)


def fac_park():
    body = [ellipse(64, 108, 60, 16, fill=P.GRASS_DARK), ellipse(64, 104, 58, 14, fill=P.GRASS)]
    body += [group(tree(34, 104, 0.7))]
    body += [ellipse(86, 98, 20, 6, fill=P.KERB), ellipse(86, 95, 16, 4, fill=P.WATER),
             line(86, 94, 86, 74, **stroke(P.WATER, 4)), circle(86, 72, 5, fill=P.WATER)]
    body += [rect(54, 86, 24, 5, 2, fill=P.SLEEPER), line(57, 90, 57, 98, **stroke(P.HEADER, 3)),
             line(75, 90, 75, 98, **stroke(P.HEADER, 3))]
    return document(128, 128, body)


# ---- gift-card faces (plain brand colours and shapes, no logos) ----

def gift_card(bg, fg, accent, shape):
    """A card face in a shop's colours with a plain pictogram (a parcel, four dots, two cards, a
    gamepad, a cup); no trade marks."""
    w, h = 240, 150
    body = [rect(0, 6, w, h - 6, 18, fill=P.BLACK, opacity=0.15), rect(0, 0, w, h - 6, 18, fill=bg)]
    if shape == "parcel":
        body += [rect(92, 40, 56, 50, 6, fill=accent), rect(114, 40, 12, 50, fill=fg, opacity=0.6),
                 path("M92 40 L104 28 L136 28 L148 40 Z", fill=fg, opacity=0.35)]
    elif shape == "dots":
        for i, col in enumerate(("#4285F4", "#EA4335", "#FBBC05", "#34A853")):
            body.append(circle(84 + i * 24, 66, 10, fill=col))
    elif shape == "cards":
        body += [rect(84, 38, 56, 40, 8, fill=accent), rect(100, 52, 56, 40, 8, fill=fg, opacity=0.9)]
    elif shape == "pad":
        body += [rect(80, 46, 80, 40, 20, fill=fg), rect(96, 60, 16, 5, 2, fill=bg), rect(101, 55, 5, 15, 2, fill=bg),
                 circle(136, 60, 4, fill=accent), circle(146, 70, 4, fill=accent)]
    elif shape == "cup":
        body += [path("M98 40 L142 40 L136 98 L104 98 Z", fill=fg), rect(94, 32, 52, 10, 4, fill=fg),
                 circle(120, 68, 12, fill=bg)]
    body.append(rect(16, 118, 70, 10, 5, fill=fg, opacity=0.5))
    return document(w, h, body)


SPRITES = {
    "bank_01": (lambda: bank(0.08), "bank button: empty jar (under 30 % full)"),
    "bank_02": (lambda: bank(0.45), "bank button: jar under 70 % full"),
    "bank_03": (lambda: bank(0.8), "bank button: jar nearly full"),
    "bank_04": (lambda: bank(1.0, True), "bank button: full jar with sparkles"),
    "orn_tree": (orn_tree, "ornament Tree"),
    "orn_flower": (orn_flower, "ornament Flower (flower bed)"),
    "orn_pottedplant": (orn_pottedplant, "ornament PottedPlant"),
    "orn_streetlight": (orn_streetlight, "ornament StreetLight"),
    "fac_busstop": (fac_busstop, "facility BusStop"),
    "fac_bridge": (fac_bridge, "facility Bridge"),
    "fac_fastfood": (fac_fastfood, "facility FastFood (stand with a burger)"),
    "fac_donut": (fac_donut, "facility Donut (stand with a donut)"),
    "fac_park": (fac_park, "facility Park (tree, fountain, bench)"),
}
for _i, _c in CITIES.items():
    SPRITES[f"city_{_i}"] = ((lambda i=_i: city(i)), f"city tile of {_c['name']} (160 x 160, city list and city button)")

CASH_EXCHANGE = {
    "card_01": (lambda: gift_card("#232F3E", P.WHITE, "#FF9900", "parcel"), "gift card AMAZON (dark, orange parcel)"),
    "card_02": (lambda: gift_card(P.WHITE, "#5F6368", "#4285F4", "dots"), "gift card GOOGLE (white, four dots)"),
    "card_03": (lambda: gift_card(P.WHITE, "#009CDE", "#003087", "cards"), "gift card PAYPAL (white, two blue cards)"),
    "card_04": (lambda: gift_card("#1B2838", P.WHITE, "#66C0F4", "pad"), "gift card STEAM (dark blue, gamepad)"),
    "card_05": (lambda: gift_card("#00704A", P.WHITE, P.WHITE, "cup"), "gift card STARBUCKS (green, cup)"),
}
