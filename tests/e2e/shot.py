"""Reads pixels of a screenshot for the end-to-end tests (no libraries needed).

  shot.py bbox FILE R G B [X0 Y0 X1 Y1]   bounding box of that colour: x0 y0 x1 y1 count
  shot.py pixel FILE X Y                  the pixel's colour: R G B
  shot.py count FILE R G B [X0 Y0 X1 Y1]  how many pixels have that colour
  shot.py gold FILE [X0 Y0 X1 Y1]         how many pixels are gold (the star's)
  shot.py mostgold FILE...                the most gold pixels in any of the shots
  shot.py differ FILE X Y X0 Y0 X1 Y1     how many pixels differ from the one at X,Y
"""
import subprocess
import sys


def load(path):
    with open(path, "rb") as shot:
        ppm = shot.read()
    if not ppm.startswith(b"P6") or b"\n255\n" not in ppm[:64]:
        ppm = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], check=True,
                             capture_output=True).stdout
    fields = []
    pos = 0
    while len(fields) < 4:
        while ppm[pos:pos + 1].isspace():
            pos += 1
        if ppm[pos:pos + 1] == b"#":
            pos = ppm.index(b"\n", pos)
            continue
        end = pos
        while not ppm[end:end + 1].isspace():
            end += 1
        fields.append(ppm[pos:end])
        pos = end
    width, height = int(fields[1]), int(fields[2])
    return width, height, ppm[pos + 1:]


def region(args, width, height):
    if len(args) >= 4:
        x0, y0, x1, y1 = (int(a) for a in args[:4])
        return max(0, x0), max(0, y0), min(width - 1, x1), min(height - 1, y1)
    return 0, 0, width - 1, height - 1


def matches(path, rgb, area):
    width, height, data = load(path)
    x0, y0, x1, y1 = region(area, width, height)
    target = bytes(rgb)
    for y in range(y0, y1 + 1):
        row = y * width * 3
        for x in range(x0, x1 + 1):
            if data[row + 3 * x:row + 3 * x + 3] == target:
                yield x, y


def is_gold(pixel):
    r, g, b = pixel
    return r >= 200 and 130 <= g <= 235 and b <= 110


def gold_in(path, area):
    width, height, data = load(path)
    x0, y0, x1, y1 = region(area, width, height)
    return sum(1 for y in range(y0, y1 + 1) for x in range(x0, x1 + 1)
               if is_gold(data[(y * width + x) * 3:(y * width + x) * 3 + 3]))


def main():
    command, path = sys.argv[1], sys.argv[2]
    if command == "pixel":
        width, _, data = load(path)
        x, y = int(sys.argv[3]), int(sys.argv[4])
        print(*data[(y * width + x) * 3:(y * width + x) * 3 + 3])
        return
    if command == "differ":
        width, height, data = load(path)
        x, y = int(sys.argv[3]), int(sys.argv[4])
        ground = data[(y * width + x) * 3:(y * width + x) * 3 + 3]
        x0, y0, x1, y1 = region(sys.argv[5:], width, height)
        print(sum(1 for y in range(y0, y1 + 1) for x in range(x0, x1 + 1)
                  if data[(y * width + x) * 3:(y * width + x) * 3 + 3] != ground))
        return
    if command == "gold":
        print(gold_in(path, sys.argv[3:]))
        return
    if command == "mostgold":
        print(max(gold_in(shot, []) for shot in sys.argv[2:]))
        return
    rgb = [int(v) for v in sys.argv[3:6]]
    points = list(matches(path, rgb, sys.argv[6:]))
    if command == "count":
        print(len(points))
    elif not points:
        print("none")
    else:
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        print(min(xs), min(ys), max(xs), max(ys), len(points))


if __name__ == "__main__":
    main()
