"""The lines section of the painting tools' golden values and fixture levels: snakes, their
stripes, dogs with sausage lines, tracks, nests and cat baskets, drawn by touch scripts on
small boards (the board, covers and strokes of the pieces section)."""
from editor_tools.pieces import (CTRL, LAYERS, SHIFT, Board, Table, basket, centre, dog,
                                 magnet, nest, sausage, script, snake, track)


def crossed_board():
    b = Board()
    for r, kind in enumerate(["tail", "body", "body", "body", "head"]):
        b.piece(r, 3, snake(kind, False, False, "vertical"), ((0, 0),))
    return b


def short_snake_board():
    b = Board()
    for c, kind, stripes in [(1, "tail", 0), (2, "body", 1), (3, "head", 0)]:
        b.piece(2, c, snake(kind, False, False, "horizontal", stripes), ((0, 0),))
    return b


def touching_board():
    """A snake along row 2 with a vertical snake ending on its body from above and a flipped
    snake starting right of its head."""
    b = short_snake_board()
    b.piece(0, 2, snake("tail", False, False, "vertical"), ((0, 0),))
    b.piece(1, 2, snake("head", False, False, "vertical"), ((0, 0),))
    b.piece(2, 4, snake("tail", False, True, "horizontal"), ((0, 0),))
    b.piece(2, 5, snake("head", False, True, "horizontal"), ((0, 0),))
    return b


def track_board():
    return Board().piece(1, 2, magnet("top"), ((0, 0),))


def cats_board():
    b = Board().piece(1, 1, basket(["blue", None, "red", "grey"]), ((0, 0),))
    return b.piece(1, 3, basket(None), ((0, 0),))


FIXTURES = {
    "lines-plain.match3": Board,
    "lines-crossed.match3": crossed_board,
    "lines-short-snake.match3": short_snake_board,
    "lines-touching.match3": touching_board,
    "lines-track.match3": track_board,
    "lines-cats.match3": cats_board,
}


def fixtures():
    return {name: make().fixture() for name, make in FIXTURES.items()}


def snake_line(b, cells, mirror, direction):
    for i, (r, c) in enumerate(cells):
        kind = "tail" if i == 0 else "head" if i == len(cells) - 1 else "body"
        b.remove_chip(r, c)
        b.clear_covers(r, c)
        b.put(r, c, snake(kind, mirror, False, direction))


def set_snake(b, cells, types, mirror, flip):
    for (r, c), kind in zip(cells, types):
        b.put(r, c, snake(kind, mirror, flip, "horizontal"))


def lines():
    t = Table()

    # Right: tail to head left to right; left: the tail at the right end, mirrored; a
    # diagonal stroke lays nothing.
    b = t.case("snake-directions", "lines-plain.match3", "snake", Board())
    snake_line(b, [(1, c) for c in range(1, 6)], False, "horizontal")
    t.stroke(b, script([centre(1, 1), centre(1, 3), centre(1, 5)]), 1)
    snake_line(b, [(3, c) for c in range(5, 0, -1)], True, "horizontal")
    t.stroke(b, script([centre(3, 5), centre(3, 1)]), 1)
    t.stroke(b, script([centre(4, 0), centre(5, 2)]), 0)
    snake_line(b, [(r, 7) for r in range(4, 1, -1)], True, "vertical")
    t.stroke(b, script([centre(4, 7), centre(2, 7)]), 1)

    # Across another snake: the crossed cell joins the new line, and the old snake's pieces
    # that no longer connect go, their cells getting fresh chips.
    b = t.case("snake-across", "lines-crossed.match3", "snake", crossed_board())
    snake_line(b, [(2, c) for c in range(1, 6)], False, "horizontal")
    for r in (0, 1, 3, 4):
        b.clear_covers(r, 3)
        b.reset_chip(r, 3)
    t.stroke(b, script([centre(2, 1), centre(2, 5)]), 1)

    # Four clicks cycle the snake and come back to it without stripes.
    cells = [(2, 1), (2, 2), (2, 3)]
    b = t.case("snake-cycle", "lines-short-snake.match3", "snake", short_snake_board())
    set_snake(b, cells, ["tail", "body", "head"], False, True)
    t.stroke(b, script([centre(2, 2)]), 1)
    set_snake(b, cells, ["head", "body", "tail"], True, False)
    t.stroke(b, script([centre(2, 2)]), 1)
    set_snake(b, cells, ["head", "body", "tail"], True, True)
    t.stroke(b, script([centre(2, 2)]), 1)
    set_snake(b, cells, ["tail", "body", "head"], False, False)
    t.stroke(b, script([centre(2, 2)]), 1)

    # A click flips its own snake only: the walk goes along the clicked piece's row and stops
    # at the snake's ends, so the vertical snake above and the flipped one beside stay.
    b = t.case("snake-touching", "lines-touching.match3", "snake", touching_board())
    set_snake(b, cells, ["tail", "body", "head"], False, True)
    t.stroke(b, script([centre(2, 2)]), 1)
    set_snake(b, [(2, 4), (2, 5)], ["head", "tail"], True, False)
    t.stroke(b, script([centre(2, 4)]), 1)

    # Ctrl with the snake tool adds a stripe to the piece clicked; with Shift as well it
    # erases, and the broken ends go with it.
    b = t.case("snake-ctrl", "lines-short-snake.match3", "snake", short_snake_board())
    b.put(2, 2, snake("body", False, False, "horizontal", 2))
    t.stroke(b, script([centre(2, 2)], [CTRL]), 1)
    for at in cells:
        b.clear_covers(*at)
        b.reset_chip(*at)
    t.stroke(b, script([centre(2, 2)], [CTRL, SHIFT]), 1)

    # The stripes tool: up, down with Shift, never below 0 or above 2.
    b = t.case("snake-stripes", "lines-short-snake.match3", "stripes", short_snake_board())
    b.put(2, 1, snake("tail", False, False, "horizontal", 1))
    t.stroke(b, script([centre(2, 1)]), 1)
    b.put(2, 1, snake("tail", False, False, "horizontal", 0))
    t.stroke(b, script([centre(2, 1)], [SHIFT]), 1)
    t.stroke(b, script([centre(2, 1)], [SHIFT]), 0)
    b.put(2, 2, snake("body", False, False, "horizontal", 2))
    t.stroke(b, script([centre(2, 2)]), 1)
    t.stroke(b, script([centre(2, 2)]), 0)

    # Dogs: a line away from a new dog, a line that goes on from its end, a tap, and a
    # stroke that comes back to its first cell.
    b = t.case("dog-lines", "lines-plain.match3", "dog", Board())
    for c in range(2, 5):
        b.put(1, c, sausage("left"))
        b.remove_chip(1, c)
    b.put(1, 1, dog())
    b.remove_chip(1, 1)
    t.stroke(b, script([centre(1, 1), centre(1, 2), centre(1, 4)]), 1)
    for c in (5, 6):
        b.put(1, c, sausage("left"))
        b.remove_chip(1, c)
    t.stroke(b, script([centre(1, 4), centre(1, 6)]), 1)
    for r in (3, 4):
        b.put(r, 6, sausage("bottom"))
        b.remove_chip(r, 6)
    b.put(5, 6, dog())
    b.remove_chip(5, 6)
    t.stroke(b, script([centre(5, 6), centre(3, 6)]), 1)
    b.put(3, 2, dog())
    b.remove_chip(3, 2)
    t.stroke(b, script([centre(3, 2)]), 1)
    b.put(4, 1, dog())
    b.remove_chip(4, 1)
    t.stroke(b, script([centre(4, 1), centre(4, 3), centre(4, 1)]), 1)

    # Tracks: straight from the left edge, bending down in the third cell (the magnet
    # there stays); a move back; a diagonal restart; Shift clears every cover of the
    # track cells it crosses.
    b = t.case("track-strokes", "lines-track.match3", "track", track_board())
    for at, sides in [((1, 1), ("left", "right")), ((1, 2), ("left", "right")),
                      ((1, 3), ("left", "bottom")), ((2, 3), ("top", "bottom"))]:
        b.put(at[0], at[1], track(*sides))
        b.remove_chip(*at)
    t.stroke(b, script([(55, 75), (125, 75), (175, 75), (175, 95), (175, 125)]), 1)
    for at, sides in [((4, 1), ("right", "left")), ((4, 2), ("right", "left"))]:
        b.put(at[0], at[1], track(*sides))
        b.remove_chip(*at)
    t.stroke(b, script([(55, 225), (125, 225), (75, 225)]), 1)
    for at in [(1, 6), (2, 7)]:
        b.put(at[0], at[1], track("bottom", "top"))
        b.remove_chip(*at)
    t.stroke(b, script([centre(1, 6), centre(2, 7)]), 1)
    for c in (1, 2, 3):
        b.clear_covers(1, c)
        b.reset_chip(1, c)
    t.stroke(b, script([(75, 75), (125, 75), (175, 75)], [SHIFT]), 1)

    # Nests: placed across the nearest grid line, Ctrl toggles the bird of the cell clicked,
    # Shift erases both cells of a vertical nest.
    b = t.case("nest-masks", "lines-plain.match3", "nest-horizontal", Board())
    for at in [(1, 1), (1, 2)]:
        b.remove_chip(*at)
    b.put(1, 1, nest(3, "horizontal"))
    t.stroke(b, script([(100, 75)]), 1)
    b.put(1, 1, nest(1, "horizontal"))
    t.stroke(b, script([centre(1, 2)], [CTRL]), 1)
    b.put(1, 1, nest(0, "horizontal"))
    t.stroke(b, script([centre(1, 1)], [CTRL]), 1)
    t.tool("nest-vertical")
    for at in [(3, 4), (4, 4)]:
        b.remove_chip(*at)
    b.put(3, 4, nest(3, "vertical"))
    t.stroke(b, script([(225, 200)]), 1)
    for at in [(3, 4), (4, 4)]:
        b.clear_covers(*at)
        b.reset_chip(*at)
    t.stroke(b, script([centre(4, 4)], [SHIFT]), 1)

    # Magnets face the side nearest the pointer, turning as it moves within the cell;
    # Shift erases the magnets dragged over and leaves other cells alone.
    b = t.case("magnets", "lines-plain.match3", "magnet", Board())
    b.remove_chip(1, 1)
    b.put(1, 1, magnet("left"))
    b.remove_chip(1, 2)
    b.put(1, 2, magnet("top"))
    t.stroke(b, script([(90, 75), (60, 75), (125, 60)]), 1)
    b.erase(1, 1, LAYERS["magnet"])
    b.reset_chip(1, 1)
    t.stroke(b, script([centre(1, 1), centre(1, 3)], [SHIFT]), 1)

    # Cats: the red tool replaces a blue cat, leaves a red one, removes one with Shift, and
    # starts a basket without cat data from four empty quarters; cells without a basket are
    # left alone. The plain tool erases a basket (a fresh chip) and refills one with grey cats.
    b = t.case("cats", "lines-cats.match3", "cat-red", cats_board())
    b.put(1, 1, basket(["red", None, "red", "grey"]))
    t.stroke(b, script([(60, 60)]), 1)
    t.stroke(b, script([(60, 90)]), 0)
    b.put(1, 1, basket([None, None, "red", "grey"]))
    t.stroke(b, script([(60, 60)], [SHIFT]), 1)
    b.put(1, 3, basket([None, "red", None, None]))
    t.stroke(b, script([(190, 60)]), 1)
    t.stroke(b, script([centre(3, 3)]), 0)
    t.tool("basket")
    b.erase(1, 1, LAYERS["catsbusket"])
    b.reset_chip(1, 1)
    t.stroke(b, script([centre(1, 1)], [SHIFT]), 1)
    b.put(1, 3, basket(["grey"] * 4))
    t.stroke(b, script([centre(1, 3)]), 1)
    return t.lines
