"""Icons: money, HUD buttons, upgrades, stations, offers, settings. 128 x 128 unless noted; drawn
flat in the game's palette with one darker shade for depth and a small white glint."""
import math

import palette as P
from svg import (arc_path, circle, document, ellipse, group, line, path, polygon, polyline, radial, rect,
                 star_points)

S = 128


def doc(body, w=S, h=S, defs=()):
    return document(w, h, body, defs=defs)


def stroke(colour, width, **kw):
    return dict(fill="none", stroke=colour, stroke_width=width, stroke_linecap="round", stroke_linejoin="round",
                **kw)


# ---- money ----

def coin_shapes(cx, cy, r, face=P.GOLD, rim=P.GOLD_DARK, mark=P.GOLD_MID):
    return [
        circle(cx, cy + r * 0.08, r, fill=rim),
        circle(cx, cy, r * 0.92, fill=face),
        circle(cx, cy, r * 0.68, fill="none", stroke=mark, stroke_width=max(2, r * 0.09)),
        polygon(star_points(cx, cy, r * 0.42, r * 0.18), fill=mark),
        ellipse(cx - r * 0.42, cy - r * 0.45, r * 0.2, r * 0.12, fill=P.WHITE, opacity=0.7,
                transform=f"rotate(-35 {cx - r * 0.42:.1f} {cy - r * 0.45:.1f})"),
    ]


def coin(size=S):
    return doc(coin_shapes(size / 2, size / 2 - 2, size * 0.45), size, size)


def coin_off(size=S):
    return doc(coin_shapes(size / 2, size / 2 - 2, size * 0.45, face=P.GREY_LIGHT, rim=P.GREY, mark=P.GREY), size,
               size)


def bill(cx, cy, w, h, angle=-8):
    return group([
        rect(cx - w / 2, cy - h / 2 + 5, w, h, 10, fill=P.CASH_DARK),
        rect(cx - w / 2, cy - h / 2, w, h, 10, fill=P.CASH),
        rect(cx - w / 2 + 8, cy - h / 2 + 8, w - 16, h - 16, 6, fill="none", stroke=P.CASH_DARK, stroke_width=4),
        circle(cx, cy, h * 0.24, fill=P.CASH_DARK),
        circle(cx, cy, h * 0.14, fill="#8FE3B0"),
        circle(cx - w * 0.34, cy, 5, fill=P.CASH_DARK),
        circle(cx + w * 0.34, cy, 5, fill=P.CASH_DARK),
    ], transform=f"rotate({angle} {cx} {cy})")


def icn_cash():
    return doc([bill(64, 66, 112, 70)])


def pp_card(cx, cy, w, h, angle=-6):
    return group([
        rect(cx - w / 2, cy - h / 2 + 5, w, h, 12, fill=P.PP_DARK),
        rect(cx - w / 2, cy - h / 2, w, h, 12, fill=P.PP),
        rect(cx - w / 2, cy - h / 2 + h * 0.22, w, h * 0.16, fill=P.PP_DARK),
        rect(cx - w / 2 + 12, cy + h * 0.08, w * 0.22, h * 0.2, 4, fill=P.YELLOW),
        circle(cx + w * 0.28, cy + h * 0.2, h * 0.17, fill=P.WHITE),
        circle(cx + w * 0.18, cy + h * 0.2, h * 0.17, fill=P.WHITE, opacity=0.6),
    ], transform=f"rotate({angle} {cx} {cy})")


def icn_pp():
    return doc([pp_card(64, 66, 112, 74)])


def icn_ad():
    body = [rect(8, 22, 112, 84, 22, fill=P.TRAIN_RED_DARK), rect(8, 16, 112, 84, 22, fill=P.TRAIN_RED),
            polygon([(52, 38), (52, 78), (86, 58)], fill=P.WHITE)]
    return doc(body)


def icn_doublegold():
    body = coin_shapes(46, 60, 34) + coin_shapes(70, 70, 34) + [
        line(96, 20, 112, 36, **stroke(P.HEADER, 7)), line(112, 20, 96, 36, **stroke(P.HEADER, 7)),
    ]
    return doc(body)


def coin_stack():
    body = []
    for i, y in enumerate((96, 82, 68)):
        body += [ellipse(54, y + 6, 38, 14, fill=P.GOLD_DARK), rect(16, y - 8, 76, 14, fill=P.GOLD_DARK),
                 ellipse(54, y - 8, 38, 14, fill=P.GOLD if i % 2 == 0 else P.GOLD_MID)]
    body += coin_shapes(88, 60, 30)
    return doc(body)


def coin_bag():
    body = [
        path("M40 44 Q20 70 24 96 Q28 120 64 120 Q100 120 104 96 Q108 70 88 44 Z", fill=P.GOLD_DARK),
        path("M40 44 Q22 70 28 94 Q32 114 64 114 Q96 114 100 94 Q106 70 88 44 Z", fill=P.GOLD),
        path("M44 44 L38 22 Q64 30 90 22 L84 44 Z", fill=P.GOLD_MID),
        rect(40, 40, 48, 10, 5, fill=P.TRAIN_RED),
    ] + coin_shapes(64, 82, 20, face=P.GOLD_MID, rim=P.GOLD_DARK, mark=P.GOLD)
    return doc(body)


def red_packet():
    body = [rect(22, 14, 84, 106, 14, fill=P.TRAIN_RED_DARK), rect(22, 10, 84, 104, 14, fill=P.TRAIN_RED),
            path("M22 24 Q64 64 106 24 L106 24 Q106 10 92 10 L36 10 Q22 10 22 24 Z", fill="#F2665A"),
            circle(64, 50, 16, fill=P.GOLD), circle(64, 50, 9, fill=P.GOLD_DARK)]
    return doc(body)


def lightning():
    body = [polygon([(74, 8), (30, 72), (60, 72), (48, 120), (98, 52), (66, 52), (82, 8)], fill=P.YELLOW_DARK,
                    transform="translate(3 4)"),
            polygon([(74, 8), (30, 72), (60, 72), (48, 120), (98, 52), (66, 52), (82, 8)], fill=P.YELLOW)]
    return doc(body)


def xp_star():
    body = [polygon(star_points(64, 68, 58, 26), fill=P.BLUE_DARK),
            polygon(star_points(64, 64, 58, 26), fill=P.BLUE),
            polygon([(64, 40), (84, 62), (72, 62), (72, 84), (56, 84), (56, 62), (44, 62)], fill=P.WHITE)]
    return doc(body)


def pp_gift():
    body = [pp_card(64, 70, 104, 70, angle=0),
            rect(58, 34, 12, 72, fill=P.YELLOW), rect(12, 62, 104, 12, fill=P.YELLOW),
            ellipse(52, 30, 14, 9, fill=P.YELLOW_DARK, transform="rotate(-25 52 30)"),
            ellipse(76, 30, 14, 9, fill=P.YELLOW_DARK, transform="rotate(25 76 30)")]
    return doc(body)


def sparkle(cx, cy, r, colour=P.WHITE):
    return polygon([(cx, cy - r), (cx + r * 0.25, cy - r * 0.25), (cx + r, cy), (cx + r * 0.25, cy + r * 0.25),
                    (cx, cy + r), (cx - r * 0.25, cy + r * 0.25), (cx - r, cy), (cx - r * 0.25, cy - r * 0.25)],
                   fill=colour)


def bonus_pp():
    return doc([pp_card(64, 70, 108, 72), sparkle(104, 22, 14, P.YELLOW), sparkle(22, 30, 9, P.YELLOW)])


# ---- HUD buttons ----

def gear():
    teeth = [rect(56, 6, 16, 26, 5, fill=P.HEADER, transform=f"rotate({a} 64 64)") for a in range(0, 360, 45)]
    return doc(teeth + [circle(64, 64, 40, fill=P.HEADER), circle(64, 64, 16, fill=P.WHITE)])


def level_star():
    body = [polygon(star_points(64, 68, 60, 28), fill=P.YELLOW_DARK), polygon(star_points(64, 64, 60, 28),
                                                                            fill=P.YELLOW),
            polygon(star_points(64, 64, 30, 14), fill=P.WHITE, opacity=0.35)]
    return doc(body)


def arrow_up(colour=P.WHITE):
    return doc([polygon([(64, 10), (116, 64), (84, 64), (84, 118), (44, 118), (44, 64), (12, 64)], fill=colour)])


def skyline():
    body = [rect(14, 50, 28, 66, 4, fill=P.HEADER), rect(46, 22, 34, 94, 4, fill=P.BLUE),
            rect(84, 62, 30, 54, 4, fill=P.HEADER), rect(8, 112, 112, 8, 4, fill=P.GRASS_DARK)]
    for x in (52, 64):
        for y in (32, 48, 64, 80):
            body.append(rect(x, y, 8, 8, 2, fill=P.WHITE))
    return doc(body)


def tree(cx=64, base=118, scale=1.0):
    s = scale
    return [rect(cx - 7 * s, base - 38 * s, 14 * s, 38 * s, 4 * s, fill=P.SLEEPER),
            circle(cx, base - 64 * s, 36 * s, fill=P.GRASS_DARK),
            circle(cx - 4 * s, base - 70 * s, 30 * s, fill=P.GRASS),
            circle(cx - 14 * s, base - 82 * s, 8 * s, fill=P.WHITE, opacity=0.35)]


def icn_tree():
    return doc(tree())


def building():
    body = [rect(20, 40, 64, 80, 6, fill=P.BLUE), rect(84, 70, 28, 50, 4, fill=P.HEADER),
            polyline([(20, 40), (52, 14), (84, 40)], **stroke(P.YELLOW_DARK, 8)),
            line(98, 20, 98, 70, **stroke(P.YELLOW_DARK, 6)), line(98, 20, 70, 20, **stroke(P.YELLOW_DARK, 6)),
            rect(46, 92, 14, 28, 3, fill=P.WHITE)]
    for x in (30, 62):
        for y in (52, 70):
            body.append(rect(x, y, 12, 10, 2, fill=P.WHITE))
    return doc(body)


def calendar():
    body = [rect(14, 24, 100, 94, 16, fill=P.LINE_DARK), rect(14, 20, 100, 92, 16, fill=P.WHITE),
            path("M14 48 L14 36 Q14 20 30 20 L98 20 Q114 20 114 36 L114 48 Z", fill=P.TRAIN_RED),
            rect(36, 8, 10, 24, 5, fill=P.HEADER), rect(82, 8, 10, 24, 5, fill=P.HEADER)]
    for i in range(3):
        for j in range(2):
            body.append(rect(28 + i * 26, 60 + j * 24, 18, 16, 4, fill=P.GREEN if (i, j) == (2, 1) else P.LINE_DARK))
    return doc(body)


def clipboard():
    body = [rect(22, 18, 84, 104, 12, fill=P.WOOD), rect(30, 28, 68, 86, 6, fill=P.WHITE),
            rect(46, 10, 36, 20, 8, fill=P.HEADER)]
    for y in (48, 68, 88):
        body += [circle(42, y, 5, fill=P.GREEN), line(54, y, 86, y, **stroke(P.LINE_DARK, 6))]
    return doc(body)


def padlock():
    return doc([path(arc_path(64, 56, 24, 180, 360), **stroke(P.GREY_DARK, 12)),
                rect(28, 52, 72, 64, 14, fill=P.GREY_DARK), rect(28, 50, 72, 60, 14, fill=P.GREY),
                circle(64, 76, 8, fill=P.HEADER), rect(60, 78, 8, 18, 3, fill=P.HEADER)])


def check():
    return doc([circle(64, 68, 56, fill=P.GREEN_DARK), circle(64, 64, 56, fill=P.GREEN),
                polyline([(36, 64), (56, 84), (94, 44)], **stroke(P.WHITE, 14))])


def gift():
    body = [rect(18, 56, 92, 62, 10, fill=P.TRAIN_RED_DARK), rect(18, 52, 92, 60, 10, fill=P.TRAIN_RED),
            rect(12, 38, 104, 24, 8, fill="#F2665A"), rect(56, 38, 16, 78, fill=P.YELLOW),
            ellipse(48, 30, 18, 11, fill=P.YELLOW_DARK, transform="rotate(-25 48 30)"),
            ellipse(80, 30, 18, 11, fill=P.YELLOW_DARK, transform="rotate(25 80 30)")]
    return doc(body)


def clock():
    return doc([circle(64, 68, 54, fill=P.HEADER), circle(64, 64, 54, fill=P.WHITE),
                circle(64, 64, 54, fill="none", stroke=P.HEADER, stroke_width=8),
                line(64, 64, 64, 32, **stroke(P.HEADER, 8)), line(64, 64, 86, 76, **stroke(P.TRAIN_RED, 7))])


def star(colour, dark):
    return doc([polygon(star_points(64, 70, 58, 26), fill=dark), polygon(star_points(64, 66, 58, 26), fill=colour)])


# ---- upgrades ----

def ticket():
    outline = ("M14 34 Q14 26 22 26 L106 26 Q114 26 114 34 L114 50 Q102 54 102 64 Q102 74 114 78 L114 94 "
               "Q114 102 106 102 L22 102 Q14 102 14 94 L14 78 Q26 74 26 64 Q26 54 14 50 Z")
    body = [path(outline, fill=P.YELLOW_DARK, transform="translate(0 5)"), path(outline, fill=P.P1),
            line(84, 34, 84, 94, stroke=P.YELLOW_DARK, stroke_width=4, stroke_dasharray="6 6"),
            polygon(star_points(52, 64, 20, 9), fill=P.TRAIN_RED)]
    return doc(body)


def wheels(xs, y, r=9):
    out = []
    for x in xs:
        out += [circle(x, y, r, fill=P.HEADER), circle(x, y, r * 0.4, fill=P.ROAD)]
    return out


def train():
    body = [line(6, 54, 26, 54, **stroke(P.ROAD, 6)), line(2, 70, 20, 70, **stroke(P.ROAD, 6)),
            line(8, 86, 24, 86, **stroke(P.ROAD, 6)),
            path("M30 40 L92 40 Q120 40 122 74 L122 96 L30 96 Z", fill=P.TRAIN_RED_DARK, transform="translate(0 4)"),
            path("M30 40 L92 40 Q120 40 122 74 L122 96 L30 96 Z", fill=P.TRAIN_RED),
            rect(40, 50, 22, 18, 4, fill=P.WHITE), rect(68, 50, 22, 18, 4, fill=P.WHITE),
            path("M96 50 Q112 52 114 70 L96 70 Z", fill=P.WHITE),
            rect(30, 80, 92, 6, fill=P.WHITE, opacity=0.6)] + wheels((48, 76, 104), 104)
    return doc(body)


def car():
    body = [rect(12, 40, 104, 58, 12, fill=P.BLUE_DARK), rect(12, 36, 104, 58, 12, fill=P.BLUE)]
    body += [rect(22 + i * 24, 46, 18, 18, 4, fill=P.WHITE) for i in range(4)]
    body += [rect(12, 76, 104, 6, fill=P.WHITE, opacity=0.6)] + wheels((30, 52, 76, 98), 102)
    body += [circle(104, 28, 18, fill=P.GREEN_DARK), circle(104, 26, 18, fill=P.GREEN),
             line(104, 16, 104, 36, **stroke(P.WHITE, 6)), line(94, 26, 114, 26, **stroke(P.WHITE, 6))]
    return doc(body)


# ---- stations ----

def person(cx, feet, colour, scale=1.0):
    s = scale
    return [rect(cx - 10 * s, feet - 34 * s, 20 * s, 34 * s, 9 * s, fill=colour),
            circle(cx, feet - 44 * s, 10 * s, fill="#F5D2B0")]


def station_people():
    body = [rect(8, 100, 112, 16, 6, fill=P.KERB), rect(8, 96, 112, 14, 6, fill=P.ROAD),
            rect(18, 40, 8, 58, fill=P.HEADER), rect(102, 40, 8, 58, fill=P.HEADER),
            path("M8 44 L64 18 L120 44 Z", fill=P.TRAIN_RED)]
    body += person(40, 96, P.P1) + person(64, 96, P.P2, 1.1) + person(88, 96, P.P3)
    return doc(body)


def bus(people=False):
    body = [rect(10, 34, 108, 64, 14, fill=P.YELLOW_DARK), rect(10, 30, 108, 64, 14, fill=P.P1),
            rect(96, 40, 16, 30, 4, fill=P.WHITE)]
    for i in range(3):
        body.append(rect(20 + i * 25, 40, 20, 24, 4, fill=P.WHITE))
        if people:
            body.append(circle(30 + i * 25, 56, 7, fill=(P.P2, P.P3, P.TRAIN_RED)[i]))
    body += [rect(10, 74, 108, 6, fill=P.WHITE, opacity=0.5)] + wheels((32, 96), 98, 11)
    return body


def bus_speed():
    body = [line(2, 44, 14, 44, **stroke(P.ROAD, 6)), line(0, 60, 10, 60, **stroke(P.ROAD, 6)),
            line(2, 76, 14, 76, **stroke(P.ROAD, 6))]
    return doc(body + [group(bus(), transform="translate(8 0) scale(0.92)")])


def bus_people():
    return doc(bus(True))


def people_speed():
    body = [line(8, 50, 36, 50, **stroke(P.ROAD, 7)), line(4, 70, 30, 70, **stroke(P.ROAD, 7)),
            line(10, 90, 34, 90, **stroke(P.ROAD, 7)),
            circle(80, 22, 13, fill="#F5D2B0"),
            line(76, 40, 68, 76, **stroke(P.P2, 18)),
            line(68, 76, 52, 110, **stroke(P.HEADER, 10)), line(68, 76, 90, 108, **stroke(P.HEADER, 10)),
            line(74, 48, 54, 62, **stroke(P.P2, 9)), line(76, 48, 98, 60, **stroke(P.P2, 9))]
    return doc(body)


# ---- offers and rewards ----

def balloon():
    w, h = 200, 260
    defs = [radial("b", [(0, "#FF9DBA"), (0.7, P.P2), (1, "#C9466F")], cx=0.38, cy=0.32, r=0.7)]
    body = [path("M100 196 Q92 226 104 258", **stroke(P.HEADER, 4)),
            ellipse(100, 100, 92, 100, fill="url(#b)"),
            polygon([(88, 204), (112, 204), (100, 192)], fill="#C9466F"),
            ellipse(62, 52, 18, 28, fill=P.WHITE, opacity=0.5, transform="rotate(30 62 52)")]
    return document(w, h, body, defs=defs)


def illu_lvlup():
    size = 256
    rays = [polygon([(128, 128), (128 + 130 * math.cos(math.radians(a - 9)), 128 + 130 * math.sin(math.radians(a - 9))),
                     (128 + 130 * math.cos(math.radians(a + 9)), 128 + 130 * math.sin(math.radians(a + 9)))],
                    fill=P.YELLOW, opacity=0.35) for a in range(0, 360, 30)]
    body = rays + coin_shapes(118, 138, 70) + [
        circle(190, 70, 40, fill=P.GREEN_DARK), circle(190, 66, 40, fill=P.GREEN),
        polygon([(190, 40), (214, 66), (200, 66), (200, 90), (180, 90), (180, 66), (166, 66)], fill=P.WHITE),
        sparkle(48, 52, 14), sparkle(214, 190, 10), sparkle(40, 200, 8)]
    return document(size, size, body)


# ---- settings ----

def speaker():
    return doc([polygon([(18, 48), (42, 48), (70, 22), (70, 106), (42, 80), (18, 80)], fill=P.HEADER),
                path(arc_path(70, 64, 22, -50, 50), **stroke(P.HEADER, 8)),
                path(arc_path(70, 64, 40, -50, 50), **stroke(P.HEADER, 8))])


def vibration():
    return doc([rect(40, 14, 48, 100, 12, fill=P.HEADER), rect(47, 26, 34, 70, 4, fill=P.WHITE),
                circle(64, 104, 4, fill=P.WHITE),
                polyline([(26, 40), (18, 52), (28, 64), (18, 76), (26, 88)], **stroke(P.HEADER, 6)),
                polyline([(102, 40), (110, 52), (100, 64), (110, 76), (102, 88)], **stroke(P.HEADER, 6))])


SPRITES = {
    "coin": (coin, "gold coin (gold counter, costs, coin bursts)"),
    "icn_currency": (lambda: coin(64), "small gold coin beside an affordable cost"),
    "icn_currency_off": (lambda: coin_off(64), "small grey coin beside a cost that cannot be paid"),
    "icn_cash": (icn_cash, "green dollar bill (cash balance, cash rewards)"),
    "icn_pp": (icn_pp, "blue PayPal-card (card balance, card rewards)"),
    "icn_ad": (icn_ad, "red video badge: the reward needs an advertisement"),
    "icn_doublegold": (icn_doublegold, "two coins with a cross: double gold"),
    "icn_setting": (gear, "gear (settings button)"),
    "icn_level": (level_star, "yellow star badge beside the level"),
    "icn_up": (arrow_up, "white up arrow (level-up button, can-buy marker)"),
    "icn_cities": (skyline, "skyline (city list)"),
    "icn_ornaments": (icn_tree, "tree (ornament list)"),
    "icn_facilities": (building, "building with a crane (facility list)"),
    "icn_signin": (calendar, "calendar (daily sign-in)"),
    "icn_survey": (clipboard, "clipboard (survey wall button)"),
    "icn_lock": (padlock, "grey padlock"),
    "icn_check": (check, "green tick (done, collected)"),
    "icn_gift": (gift, "gift box"),
    "icn_time": (clock, "clock"),
    "icn_star": (lambda: star(P.YELLOW, P.YELLOW_DARK), "yellow star (rating)"),
    "icn_star_off": (lambda: star(P.GREY_LIGHT, P.GREY), "grey star (rating, not chosen)"),
    "ticket": (ticket, "ticket (upgrade PRICE)"),
    "train": (train, "locomotive with speed lines (upgrade SPEED)"),
    "car": (car, "carriage with a plus badge (upgrade TRAIN, one more car)"),
    "StationPeople": (station_people, "platform with waiting passengers (station capacity; tip icon)"),
    "BusSpeed": (bus_speed, "bus with speed lines (station upgrade BusSpeed)"),
    "BusPeople": (bus_people, "bus full of passengers (station upgrade BusPeople)"),
    "PeopleSpeed": (people_speed, "running passenger (station upgrade PeopleSpeed)"),
    "bonus_money": (coin_stack, "coin stack (Money x2 offer)"),
    "bonus_speed": (lightning, "lightning bolt (Speed x2 offer)"),
    "bonus_xp": (xp_star, "blue star with an arrow (Exp x2 offer)"),
    "bonus_pp": (bonus_pp, "PayPal-card with sparkles (PP offer)"),
    "bonus_rv": (coin_bag, "bag of gold (money balloon)"),
    "bonus_tt": (pp_gift, "PayPal-card wrapped as a gift (PayPal-card balloon)"),
    "bonus_rp": (red_packet, "red envelope (cash balloon)"),
    "balloon": (balloon, "pink balloon with its string, 200 x 260 (balloon button)"),
    "illu_lvlup": (illu_lvlup, "big coin with rays and an up arrow, 256 x 256 (level-up and reward tips)"),
    "sound": (speaker, "speaker (sound switch)"),
    "vibration": (vibration, "vibrating phone (vibration switch)"),
}
