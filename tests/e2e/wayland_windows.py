"""The game's windows on Wayland, for the end-to-end tests.

  wayland_windows.py size LOG TITLE   "W H": the window geometry last set for
                                      the mapped window of that title, read
                                      from the game's WAYLAND_DEBUG=client log;
                                      "none" if no such window is mapped
  wayland_windows.py keyboard LOG     the title of the window that has the
                                      keyboard, "main" for the main window
                                      (whatever its title), "none" for none
  wayland_windows.py pointer LOG      the same for the window under the pointer
  wayland_windows.py frame SHOT W H   "X Y": where a window of that outer size,
                                      frame in the face colour, stands over
                                      the main window (which fills the output)
"""
import re
import sys

from shot import load

FACE = bytes((239, 239, 239))
# An object is "interface@id" in libwayland up to 1.22 (Debian 12) and
# "interface#id" from 1.23 on (Debian 13), which also names the event queue.
ID = r"[@#]"
REQUEST = re.compile(rf"-> (xdg_surface|xdg_toplevel){ID}(\d+)\.(\w+)\((.*)\)")


def mapped_windows(log):
    """{toplevel id: [title, (w, h)]} of the toplevels not destroyed."""
    toplevels, surface_of = {}, {}
    with open(log, errors="replace") as lines:
        for line in lines:
            found = REQUEST.search(line)
            if not found:
                continue
            kind, ident, request, args = found.groups()
            if kind == "xdg_surface" and request == "get_toplevel":
                toplevel = re.search(rf"xdg_toplevel{ID}(\d+)", args).group(1)
                toplevels[toplevel] = ["", None]
                surface_of[ident] = toplevel
            elif kind == "xdg_surface" and request == "set_window_geometry":
                if ident in surface_of and surface_of[ident] in toplevels:
                    width, height = (int(v) for v in args.split(", ")[2:4])
                    toplevels[surface_of[ident]][1] = (width, height)
            elif kind == "xdg_surface" and request == "destroy":
                surface_of.pop(ident, None)
            elif kind == "xdg_toplevel" and request == "set_title" and ident in toplevels:
                toplevels[ident][0] = args.strip('"')
            elif kind == "xdg_toplevel" and request == "destroy":
                toplevels.pop(ident, None)
    return toplevels


FOCUS = re.compile(rf"wl_(keyboard|pointer){ID}\d+\.(enter|leave)\(\d+, (?:wl_surface{ID}(\d+)|nil)")
XDG_SURFACE = re.compile(rf"get_xdg_surface\(new id xdg_surface{ID}(\d+), wl_surface{ID}(\d+)\)")


def focus(log, device):
    """Which window the compositor last gave the keyboard or the pointer to."""
    wl_surface_of, surface_of_toplevel, title_of = {}, {}, {}
    main = focused = None
    with open(log, errors="replace") as lines:
        for line in lines:
            if found := XDG_SURFACE.search(line):
                wl_surface_of[found.group(1)] = found.group(2)
            elif (found := FOCUS.search(line)) and found.group(1) == device:
                focused = found.group(3) if found.group(2) == "enter" else None
            elif found := REQUEST.search(line):
                kind, ident, request, args = found.groups()
                if request == "get_toplevel":
                    toplevel = re.search(rf"xdg_toplevel{ID}(\d+)", args).group(1)
                    surface_of_toplevel[toplevel] = wl_surface_of.get(ident)
                    main = main or surface_of_toplevel[toplevel]
                elif kind == "xdg_toplevel" and request == "set_title":
                    title_of[ident] = args.strip('"')
                elif kind == "xdg_toplevel" and request == "destroy":
                    surface_of_toplevel.pop(ident, None)
    if focused is None:
        return "none"
    if focused == main:
        return "main"
    titles = [title_of.get(toplevel, "") for toplevel, surface in surface_of_toplevel.items()
              if surface == focused]
    return titles[-1] if titles else "none"


def size(log, title):
    sizes = [geometry for name, geometry in mapped_windows(log).values()
             if name == title and geometry]
    return "%d %d" % sizes[-1] if sizes else "none"


def frame(path, outer_width, outer_height):
    """The window's left and top. Its columns are the ones mostly of the face
    colour across the board (stars of that colour are single pixels). Down its
    border the face colour runs from its top to its bottom, joined above by the
    main window's title and menu bars or below by its panel, never both: the
    run gives its bottom, or its top where the run goes on to the panel."""
    width, height, data = load(path)
    band = range(100, height - 80)

    def face(x, y):
        return data[(y * width + x) * 3:(y * width + x) * 3 + 3] == FACE

    columns = [x for x in range(3, width - 3) if sum(face(x, y) for y in band) >= 60]
    if not columns:
        return "none"
    left, right = columns[0], columns[-1]
    if left == 3 and right - left + 1 < outer_width:  # against the output's left
        left = right - outer_width + 1
    border = left + 1 if left >= 3 else left + outer_width - 2
    runs, start = [], None
    for y in range(height + 1):
        inside = y < height and face(border, y)
        if inside and start is None:
            start = y
        elif not inside and start is not None:
            runs.append((start, y - 1))
            start = None
    if not runs:
        return "none"
    top, bottom = max(runs, key=lambda run: run[1] - run[0])
    if bottom < band.stop:
        top = bottom - outer_height + 1
    return "%d %d" % (left, top)


def main():
    if sys.argv[1] == "size":
        print(size(sys.argv[2], sys.argv[3]))
    elif sys.argv[1] in ("keyboard", "pointer"):
        print(focus(sys.argv[2], sys.argv[1]))
    elif sys.argv[1] == "frame":
        print(frame(sys.argv[2], int(sys.argv[3]), int(sys.argv[4])))


if __name__ == "__main__":
    main()
