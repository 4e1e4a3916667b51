#!/usr/bin/env python3
"""Drops files onto an X window as a file manager does (the XDND protocol):
    xdnd_drop.py WINDOW_ID X Y PATH...
X, Y: the point in the window. Exits non-zero when the window refuses the drop
or does not finish it within 5 s. Needs python3-xlib."""
import sys
import time
import urllib.parse

from Xlib import X, display, protocol


def main():
    window_id, x, y = int(sys.argv[1], 0), int(sys.argv[2]), int(sys.argv[3])
    uris = "".join("file://" + urllib.parse.quote(p) + "\r\n" for p in sys.argv[4:]).encode()
    d = display.Display()
    atom = lambda name: d.intern_atom(name)
    target = d.create_resource_object("window", window_id)
    aware = target.get_full_property(atom("XdndAware"), X.AnyPropertyType)
    if not aware:
        sys.exit("the window does not take drops (no XdndAware)")
    version = min(5, aware.value[0])
    source = d.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
    uri_list = atom("text/uri-list")
    source.set_selection_owner(atom("XdndSelection"), X.CurrentTime)

    def send(name, data):
        event = protocol.event.ClientMessage(window=target, client_type=atom(name),
                                             data=(32, data))
        target.send_event(event)
        d.flush()

    origin = target.translate_coords(d.screen().root, 0, 0)
    root_x, root_y = x - origin.x, y - origin.y
    send("XdndEnter", [source.id, version << 24, uri_list, 0, 0])
    send("XdndPosition", [source.id, 0, (root_x << 16) | root_y, X.CurrentTime,
                          atom("XdndActionCopy")])
    deadline = time.time() + 5
    dropped = False
    while time.time() < deadline:
        if not d.pending_events():
            time.sleep(0.01)
            continue
        event = d.next_event()
        if event.type == X.ClientMessage and event.client_type == atom("XdndStatus"):
            if not event.data[1][1] & 1:
                sys.exit("the window refused the drop")
            if not dropped:
                send("XdndDrop", [source.id, 0, X.CurrentTime, 0, 0])
                dropped = True
        elif event.type == X.SelectionRequest:
            requestor = event.requestor
            prop = event.property or event.target
            requestor.change_property(prop, uri_list, 8, uris)
            notify = protocol.event.SelectionNotify(time=event.time, requestor=requestor,
                                                    selection=event.selection,
                                                    target=event.target, property=prop)
            requestor.send_event(notify)
            d.flush()
        elif event.type == X.ClientMessage and event.client_type == atom("XdndFinished"):
            return
    sys.exit("the window did not finish the drop")


if __name__ == "__main__":
    main()
