"""Finds the spots of gold (the star's colour, see shot.py) in screenshots.

  gold_spots.py X0 Y0 X1 Y1 AFTER.png [...] [--not-in BEFORE.png ...]

Takes the gold pixels within the area in any of the AFTER shots (several
shots catch every frame of an animation), leaves out those gold in any BEFORE
shot (what has not moved: the sky's own sparkles), and prints one line per
spot of the rest, largest first: "CX CY COUNT", the centre of the spot's
bounding box and how many gold pixels it has.
"""
import sys

from shot import is_gold, load

# Points of one star frame can lie this far apart and still be one spot.
REACH = 3


def gold_pixels(paths, area):
    x0, y0, x1, y1 = area
    found = set()
    for path in paths:
        width, height, data = load(path)
        for y in range(max(0, y0), min(height - 1, y1) + 1):
            row = y * width * 3
            for x in range(max(0, x0), min(width - 1, x1) + 1):
                if is_gold(data[row + 3 * x:row + 3 * x + 3]):
                    found.add((x, y))
    return found


def spots(pixels):
    left = set(pixels)
    while left:
        todo = [left.pop()]
        spot = list(todo)
        while todo:
            x, y = todo.pop()
            for dx in range(-REACH, REACH + 1):
                for dy in range(-REACH, REACH + 1):
                    near = (x + dx, y + dy)
                    if near in left:
                        left.remove(near)
                        todo.append(near)
                        spot.append(near)
        yield spot


def main():
    args = sys.argv[1:]
    area = tuple(int(a) for a in args[:4])
    shots = args[4:]
    before = shots[shots.index("--not-in") + 1:] if "--not-in" in shots else []
    after = shots[:shots.index("--not-in")] if "--not-in" in shots else shots
    moved = gold_pixels(after, area) - gold_pixels(before, area)
    found = sorted(spots(moved), key=len, reverse=True)
    for spot in found:
        xs = [p[0] for p in spot]
        ys = [p[1] for p in spot]
        print((min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2, len(spot))


if __name__ == "__main__":
    main()
