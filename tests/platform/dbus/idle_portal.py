'''The desktop portal's Inhibit, as python3-dbusmock plays it: each Inhibit exports a Request
object whose Close ends that inhibition. Inhibitions() on org.kestrova.Test tells the ones in force,
as "FLAGS REASON" each.'''

import dbus

BUS_NAME = 'org.freedesktop.portal.Desktop'
MAIN_OBJ = '/org/freedesktop/portal/desktop'
MAIN_IFACE = 'org.freedesktop.portal.Inhibit'
SYSTEM_BUS = False


def load(mock, _parameters):
    mock.inhibitions = {}
    mock.requests = 0

    def close(request):
        # A request closed twice, or never granted, is a fault of the caller's.
        del mock.inhibitions[request.path]

    def inhibit(self, _window, flags, options):
        self.requests += 1
        path = f'/org/freedesktop/portal/desktop/request/caller/t{self.requests}'
        self.inhibitions[path] = f'{int(flags)} {options.get("reason", "")}'
        self.AddObject(path, 'org.freedesktop.portal.Request', {}, [('Close', '', '', close)])
        return dbus.ObjectPath(path)

    mock.AddMethod(MAIN_IFACE, 'Inhibit', 'sua{sv}', 'o', inhibit)
    mock.AddMethod('org.kestrova.Test', 'Inhibitions', '', 'as', lambda self: list(self.inhibitions.values()))
