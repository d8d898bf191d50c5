"""Generic UI pieces: buttons, cards, bars, dots, hints. Most are white or neutral so that an Image's
colour can tint them; the nine-slice ones carry their border for "Sliced" images."""
import palette as P
from svg import (circle, document, ellipse, group, line, linear, path, polygon, radial, rect,
                 round_bottom_rect, round_top_rect)


def button(main, lip):
    """A rounded button with a darker lip below and a soft highlight (nine-slice)."""
    w, h, r = 192, 96, 30
    body = [
        rect(0, 6, w, h - 6, r, fill=lip),
        rect(0, 0, w, h - 8, r, fill=main),
        rect(18, 8, w - 36, 18, 9, fill=P.WHITE, opacity=0.28),
    ]
    return document(w, h, body, border=(36, 36, 36, 36))


def round_rect(size=96, r=24, border=32):
    return document(size, size, [rect(0, 0, size, size, r, fill=P.WHITE)], border=(border,) * 4)


def pill():
    return document(96, 48, [rect(0, 0, 96, 48, 24, fill=P.WHITE)], border=(24, 24, 24, 24))


def plain_circle():
    return document(96, 96, [circle(48, 48, 48, fill=P.WHITE)])


def card(fill=P.WHITE, lip=P.LINE):
    """A window or list card: white with a lip along the bottom (nine-slice)."""
    return document(128, 128, [rect(0, 6, 128, 122, 28, fill=lip), rect(0, 0, 128, 120, 28, fill=fill)],
                    border=(40, 40, 40, 40))


def locked_card():
    body = [rect(0, 6, 128, 122, 28, fill=P.LINE_DARK), rect(0, 0, 128, 120, 28, fill=P.GREY_LIGHT),
            rect(6, 6, 116, 108, 24, fill="none", stroke=P.WHITE, stroke_width=3, opacity=0.8)]
    return document(128, 128, body, border=(40, 40, 40, 40))


def bar_top():
    return document(128, 128, [path(round_bottom_rect(0, 0, 128, 128, 44), fill=P.HEADER, opacity=0.92)],
                    border=(48, 48, 48, 48))


def bar_bottom():
    return document(128, 128, [path(round_top_rect(0, 0, 128, 128, 44), fill=P.HEADER, opacity=0.55)],
                    border=(48, 48, 48, 48))


def bar_bg():
    body = [rect(0, 0, 256, 40, 20, fill=P.HEADER_DARK, opacity=0.9),
            rect(3, 3, 250, 34, 17, fill="none", stroke=P.WHITE, stroke_width=2, opacity=0.25)]
    return document(256, 40, body)


def bar_fill():
    body = [rect(0, 0, 256, 32, 16, fill=P.GREEN_DARK), rect(0, 0, 256, 27, 14, fill=P.GREEN),
            rect(10, 5, 236, 7, 4, fill=P.WHITE, opacity=0.35)]
    return document(256, 32, body)


def raised_circle(size, fill=P.WHITE, lip=P.LINE_DARK):
    r = size / 2
    return document(size, size, [circle(r, r + 3, r - 3, fill=lip), circle(r, r - 1, r - 3, fill=fill)])


def raised_tile(size=160):
    return document(size, size, [rect(0, 8, size, size - 8, 36, fill=P.LINE_DARK),
                                 rect(0, 0, size, size - 8, 36, fill=P.WHITE)])


def dot_red():
    return document(48, 48, [circle(24, 24, 22, fill=P.WHITE), circle(24, 24, 17, fill=P.RED),
                             ellipse(20, 18, 6, 4, fill=P.WHITE, opacity=0.45)])


def finger():
    """A pointing hand (index finger up and to the left), white glove with dark ink."""
    ink = dict(stroke=P.HEADER, stroke_width=6, stroke_linejoin="round")
    hand = group([
        rect(50, 14, 26, 62, 13, fill=P.WHITE, **ink),                 # index finger
        path("M36 60 Q36 48 48 48 L96 48 Q108 48 108 60 L108 96 Q108 120 84 120 L60 120 "
             "Q36 120 36 96 Z", fill=P.WHITE, **ink),                  # palm
        path("M38 72 Q22 66 18 78 Q16 88 36 98", fill=P.WHITE, **ink),  # thumb
        line(64, 52, 64, 66, stroke=P.HEADER, stroke_width=4, stroke_linecap="round"),
        line(86, 52, 86, 66, stroke=P.HEADER, stroke_width=4, stroke_linecap="round"),
    ], transform="rotate(-20 64 64)")
    return document(128, 128, [hand])


def bubble():
    body = [
        rect(4, 10, 512, 124, 40, fill=P.BLACK, opacity=0.12),
        rect(4, 4, 512, 124, 40, fill=P.WHITE),
        polygon([(230, 126), (290, 126), (260, 156)], fill=P.WHITE),
        rect(20, 14, 480, 16, 8, fill=P.GREEN, opacity=0.9),
    ]
    return document(520, 160, body)


def fx_glow():
    defs = [radial("g", [(0, "#FFF4B0", 0.95), (0.55, P.GOLD, 0.55), (1, P.GOLD, 0)])]
    return document(160, 160, [circle(80, 80, 80, fill="url(#g)")], defs=defs)


def fx_tap():
    return document(160, 160, [circle(80, 80, 70, fill=P.WHITE, opacity=0.22),
                               circle(80, 80, 70, fill="none", stroke=P.WHITE, stroke_width=10, opacity=0.85)])


def btn_close():
    body = [circle(48, 51, 44, fill=P.RED_DARK), circle(48, 46, 44, fill=P.RED),
            line(32, 30, 64, 62, stroke=P.WHITE, stroke_width=10, stroke_linecap="round"),
            line(64, 30, 32, 62, stroke=P.WHITE, stroke_width=10, stroke_linecap="round")]
    return document(96, 96, body)


def toggle_knob():
    return document(72, 72, [circle(36, 39, 32, fill=P.BLACK, opacity=0.15), circle(36, 35, 32, fill=P.WHITE)])


def ring(colour, width=14, size=160):
    r = size / 2 - width / 2 - 1
    return document(size, size, [circle(size / 2, size / 2, r, fill="none", stroke=colour, stroke_width=width)])


def mask():
    return document(8, 8, [rect(0, 0, 8, 8, fill=P.BLACK)])


def shine_strip():
    defs = [linear("s", [(0, P.WHITE, 0), (0.5, P.WHITE, 0.6), (1, P.WHITE, 0)], x2=1, y2=0)]
    return document(128, 32, [rect(0, 0, 128, 32, fill="url(#s)")], defs=defs)


SPRITES = {
    "bt_green": (lambda: button(P.GREEN, P.GREEN_DARK), "green main button (buy, collect); nine-slice"),
    "bt_yellow": (lambda: button(P.YELLOW, P.YELLOW_DARK), "yellow button (ready, watch ad); nine-slice"),
    "bt_grey": (lambda: button(P.GREY, P.GREY_DARK), "grey button (locked, not affordable); nine-slice"),
    "bt_get": (lambda: button(P.BLUE, P.BLUE_DARK), "blue button (the current choice, collected); nine-slice"),
    "bt_red": (lambda: button(P.RED, P.RED_DARK), "red button (cancel, danger); nine-slice"),
    "round_rect": (lambda: round_rect(), "white rounded rectangle, radius 24, tintable; nine-slice"),
    "round_rect_small": (lambda: round_rect(48, 12, 16), "white rounded rectangle, radius 12; nine-slice"),
    "pill": (pill, "white capsule, tintable; nine-slice"),
    "circle": (plain_circle, "white disc, tintable"),
    "card": (lambda: card(), "white card with a lip, for windows and list rows; nine-slice"),
    "container_cities": (lambda: card(), "city list row background (bought or purchasable); nine-slice"),
    "lock_container_cities": (locked_card, "city list row background while the city is locked; nine-slice"),
    "bar_top": (bar_top, "dark translucent top bar with rounded bottom corners; nine-slice"),
    "bar_bottom": (bar_bottom, "dark translucent bottom strip with rounded top corners; nine-slice"),
    "bar_bg": (bar_bg, "empty track of a progress bar (level bar, loading bar)"),
    "bar_fill": (bar_fill, "green fill of a progress bar (use image type Filled, horizontal)"),
    "btn_round": (lambda: raised_circle(120), "white round button with a lip (settings)"),
    "btn_side": (lambda: raised_tile(160), "white square side button with a lip (cities, decor, sign-in)"),
    "bt_bonus": (lambda: raised_circle(160), "white round offer button behind the draining ring"),
    "dot_red": (dot_red, "red notification dot with a white rim (imgTip, imgRedTip)"),
    "finger": (finger, "pointing-hand hint (Finger)"),
    "bubble": (bubble, "speech bubble with the tail at the bottom (station tip)"),
    "fx_glow": (fx_glow, "soft golden glow (MaxEffect, reward panels)"),
    "fx_tap": (fx_tap, "white ring of the tap effect"),
    "btn_close": (btn_close, "red round close button"),
    "toggle_knob": (toggle_knob, "white knob of a settings switch"),
    "bonus_circle_fill": (lambda: ring(P.YELLOW), "yellow ring drained as a radial fill (offer timer)"),
    "ring_white": (lambda: ring(P.WHITE, 10), "white ring"),
    "mask": (mask, "solid black square (dimming masks; tint the alpha)"),
    "shine": (shine_strip, "horizontal white shine for sweeps over buttons"),
}
