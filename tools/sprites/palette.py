"""The game's colours (see the look-and-feel guide) plus the shades the sprites derive from them."""

WHITE = "#FFFFFF"
BLACK = "#000000"

# UI
HEADER = "#2E3A59"        # headers, dark bars, icon ink
HEADER_DARK = "#1F2740"
BODY = "#5E5D72"          # body text
LINE = "#DDE2EA"          # card lips and separators
LINE_DARK = "#C9D0DB"
GREEN = "#4EEB99"
GREEN_DARK = "#2FC77A"
YELLOW = "#FFC83D"
YELLOW_DARK = "#E5A91E"
GREY = "#B0B0B0"
GREY_DARK = "#8E8E8E"
GREY_LIGHT = "#E3E3E3"
RED = "#FF3B30"
RED_DARK = "#D62C23"
BLUE = "#3C7FE8"
BLUE_DARK = "#2C63BF"

# world
GRASS = "#7CC36B"
GRASS_DARK = "#5FA653"
WATER = "#4FB3E8"
WATER_DARK = "#3592C7"
ROAD = "#B8BEC7"
KERB = "#8A919C"
RAIL = "#5A4636"
SLEEPER = "#8B6B4E"
TRAIN_RED = "#E84B3C"
TRAIN_RED_DARK = "#C23A2D"
SKY = "#BFE6FA"

# passengers
P1 = "#F2C14E"
P2 = "#E86A92"
P3 = "#6AC1E8"
GOLD = "#FFD700"
GOLD_DARK = "#E8A800"
GOLD_MID = "#F5B800"

# money
CASH = "#49C27A"
CASH_DARK = "#2E9E5B"
PP = "#2F7BDE"
PP_DARK = "#1F5DB0"
WOOD = "#B07A4F"
TERRACOTTA = "#D9774B"
PURPLE = "#9B6BF2"
ORANGE = "#FF8A3D"
