/*
 * Opens its own X connection, asks the X-Resource extension for every client, and sums each
 * client's resources of the COLORMAP type.
 */
#include "ColormapCount.h"

#include <X11/Xlib.h>
#include <X11/extensions/XRes.h>

std::optional<int> colormapsOnTheDisplay()
{
    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return std::nullopt;

    std::optional<int> count;
    int eventBase = 0, errorBase = 0;
    int clientCount = 0;
    XResClient* clients = nullptr;
    // If either query fails, count stays empty, which is kept distinct from a count of zero.
    if (XResQueryExtension (display, &eventBase, &errorBase) && XResQueryClients (display, &clientCount, &clients) != 0)
    {
        const Atom colormap = XInternAtom (display, "COLORMAP", False);
        count = 0;
        for (int i = 0; i < clientCount; ++i)
        {
            int typeCount = 0;
            XResType* types = nullptr;
            // A client whose resources cannot be queried is skipped and adds nothing.
            if (XResQueryClientResources (display, clients[i].resource_base, &typeCount, &types) == 0)
                continue;
            for (int t = 0; t < typeCount; ++t)
                if (types[t].resource_type == colormap)
                    *count += (int) types[t].count;
            XFree (types);
        }
        XFree (clients);
    }
    // Reached on every path once the display has opened, so the connection is always closed.
    XCloseDisplay (display);
    return count;
}
