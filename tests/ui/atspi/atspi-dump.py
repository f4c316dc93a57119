#!/usr/bin/python3
"""The card window and the Options dialog as a screen reader sees them.

Walks the accessibility tree of the running program over the AT-SPI bus
(the bus Orca reads), prints one line per object ("role | name"), and fails
when a control a user can reach has no name.

usage: atspi-dump.py APP-NAME dump            print the tree, check names
       atspi-dump.py APP-NAME extents NAME    screen box of the button NAME
"""
import sys
import time

import dbus

ROOT = ("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root")
ACCESSIBLE = "org.a11y.atspi.Accessible"
# Things a screen reader presents as controls, or the previews: each needs a
# name. Items of lists and cells of tables are read by their content.
NAMED_ROLES = {
    "push button", "check box", "radio button", "text", "entry", "list", "list box", "spin button", "spin box",
    "table", "label", "static", "filler", "panel", "dialog", "frame", "window", "combo box", "page tab",
}


def a11y_bus():
    session = dbus.SessionBus()
    address = session.get_object("org.a11y.Bus", "/org/a11y/bus").GetAddress(dbus_interface="org.a11y.Bus")
    return dbus.bus.BusConnection(str(address))


def node(bus, ref):
    obj = bus.get_object(str(ref[0]), str(ref[1]), introspect=False)
    props = dbus.Interface(obj, "org.freedesktop.DBus.Properties")
    acc = dbus.Interface(obj, ACCESSIBLE)
    return obj, str(props.Get(ACCESSIBLE, "Name")), str(acc.GetRoleName()), list(acc.GetChildren())


def find_app(bus, name, wait=20.0):
    end = time.time() + wait
    while time.time() < end:
        try:
            for ref in node(bus, ROOT)[3]:
                if node(bus, ref)[1] == name:
                    return ref
        except dbus.DBusException:
            pass
        time.sleep(0.3)
    sys.exit("application %r not on the accessibility bus" % name)


def walk(bus, ref, depth=0, out=None):
    out = [] if out is None else out
    obj, name, role, children = node(bus, ref)
    out.append((depth, role, name, ref))
    # A table's cells are many and read by content; the dump shows the first row.
    if role == "table":
        children = children[:6]
    for child in children:
        walk(bus, child, depth + 1, out)
    return out


def main():
    app_name, command = sys.argv[1], sys.argv[2]
    bus = a11y_bus()
    app = find_app(bus, app_name)
    tree = walk(bus, app)
    if command == "extents":
        wanted = sys.argv[3]
        for _, role, name, ref in tree:
            if role == "push button" and name == wanted:
                obj = bus.get_object(str(ref[0]), str(ref[1]), introspect=False)
                x, y, w, h = dbus.Interface(obj, "org.a11y.atspi.Component").GetExtents(dbus.UInt32(0))
                print(int(x) + int(w) // 2, int(y) + int(h) // 2)
                return 0
        sys.exit("no button %r" % wanted)
    unnamed = 0
    for depth, role, name, _ in tree:
        flag = ""
        if role in NAMED_ROLES and not name.strip():
            flag = "   <-- NO NAME"
            unnamed += 1
        print("%s%s | %s%s" % ("  " * depth, role, name, flag))
    print("objects: %d, unnamed controls: %d" % (len(tree), unnamed))
    return 1 if unnamed else 0


if __name__ == "__main__":
    sys.exit(main())
