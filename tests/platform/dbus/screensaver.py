'''org.freedesktop.ScreenSaver's idle inhibition, as python3-dbusmock plays it, at the object path
that the "path" parameter names (/org/freedesktop/ScreenSaver unless given). Inhibitions() on
org.kestrova.Test tells the reasons of the ones in force.'''

import dbus
import dbusmock

BUS_NAME = 'org.freedesktop.ScreenSaver'
MAIN_OBJ = '/org/freedesktop/ScreenSaver'
MAIN_IFACE = 'org.freedesktop.ScreenSaver'
SYSTEM_BUS = False


def load(mock, parameters):
    path = parameters.get('path', MAIN_OBJ)
    if path != MAIN_OBJ:
        mock.AddObject(path, MAIN_IFACE, {}, [])
        mock = dbusmock.get_object(path)
    mock.inhibitions = {}
    mock.cookies = 0

    def inhibit(self, _application, reason):
        self.cookies += 1
        self.inhibitions[self.cookies] = reason
        return dbus.UInt32(self.cookies)

    def uninhibit(self, cookie):
        del self.inhibitions[int(cookie)]

    mock.AddMethod(MAIN_IFACE, 'Inhibit', 'ss', 'u', inhibit)
    mock.AddMethod(MAIN_IFACE, 'UnInhibit', 'u', '', uninhibit)
    mock.AddMethod('org.kestrova.Test', 'Inhibitions', '', 'as', lambda self: list(self.inhibitions.values()))
