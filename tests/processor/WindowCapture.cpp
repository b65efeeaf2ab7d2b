/*
 * Reads back and drives a window through an X server connection opened per call, the peer's native
 * handle taken as the X window. captureWindow copies the window's pixels into a JUCE image,
 * decoding each pixel through the image's channel masks. topmostChild walks down the child window
 * tree, optionally following a point; innermostChildWindow reports where the walk ends, and
 * clickInWindow sends a press and release to that window through the server.
 */
#include "WindowCapture.h"

#include <optional>

// Xlib last: its macros (None, Bool, Status, ...) would clash with the declarations above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
struct Connection
{
    // XOpenDisplay with a null name uses the DISPLAY environment variable and gives null when no
    // server answers, so each caller checks display first.
    Connection() : display (XOpenDisplay (nullptr)) {}
    ~Connection()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }
    Display* const display;
};

::Window windowOf (juce::ComponentPeer& peer)
{
    return (::Window) (juce::pointer_sized_uint) peer.getNativeHandle();
}

bool viewable (Display* display, ::Window window, XWindowAttributes& attributes)
{
    // XGetWindowAttributes returns 0 on failure; IsViewable needs the window and all its ancestors
    // mapped.
    return XGetWindowAttributes (display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

juce::uint8 channel (unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    int shift = 0;
    // The shift finds the mask's lowest set bit, and the early return for a zero mask keeps this
    // loop from running forever. With a 16-bit red mask 0xF800, shift is 11 and the field's
    // maximum is 31, so a field of 16 gives 16 * 255 / 31 = 131.
    while (((mask >> shift) & 1) == 0)
        ++shift;
    return (juce::uint8) (((pixel & mask) >> shift) * 255 / (mask >> shift));
}
} // namespace

juce::Image captureWindow (juce::ComponentPeer& peer)
{
    Connection connection;
    XWindowAttributes attributes;
    if (connection.display == nullptr || ! viewable (connection.display, windowOf (peer), attributes))
        return {};

    // ZPixmap packs each pixel into one value that XGetPixel returns and channel() splits by the
    // masks; the area starts at the window's own origin.
    XImage* pixels = XGetImage (connection.display, windowOf (peer), 0, 0, (unsigned) attributes.width,
                                (unsigned) attributes.height, AllPlanes, ZPixmap);
    if (pixels == nullptr)
        return {};

    // No clearing is needed, because the loop below writes every pixel.
    juce::Image image (juce::Image::RGB, attributes.width, attributes.height, false);
    {
        juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < attributes.height; ++y)
        {
            for (int x = 0; x < attributes.width; ++x)
            {
                const auto p = XGetPixel (pixels, x, y);
                data.setPixelColour (x, y, juce::Colour (channel (p, pixels->red_mask), channel (p, pixels->green_mask),
                                                         channel (p, pixels->blue_mask)));
            }
        }
    }
    // The XImage is freed here, before the connection closes when the function returns.
    XDestroyImage (pixels);
    return image;
}

namespace
{
// Down the topmost mapped child windows from `top`, each one holding `point` (in its parent's
// coordinates, carried down) when a point is given; the last window reached, `top` when it has no
// such child. Children come bottom to top in stacking order. Input-only windows (JUCE keeps a
// 1 x 1 one for keyboard focus) show nothing.
::Window topmostChild (Display* display, ::Window top, std::optional<juce::Point<int>>& point)
{
    auto current = top;
    for (;;)
    {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        // When the tree cannot be queried, the walk stops at the window reached so far.
        if (XQueryTree (display, current, &root, &parent, &children, &count) == 0)
            break;

        ::Window next = 0;
        XWindowAttributes attributes;
        // Children arrive bottom to top, so the last match is the topmost one.
        for (unsigned int i = 0; i < count; ++i)
            if (viewable (display, children[i], attributes) && attributes.c_class == InputOutput
                && (! point || juce::Rectangle<int> (attributes.x, attributes.y, attributes.width, attributes.height).contains (*point)))
                next = children[i];
        if (children != nullptr)
            XFree (children);

        if (next == 0)
            break;
        // The attributes are read again because `attributes` holds the last child examined, which
        // may not be `next`. A point (100, 50) with `next` at (20, 10) becomes (80, 40) in
        // `next`'s coordinates.
        if (point && XGetWindowAttributes (display, next, &attributes) != 0)
            *point -= juce::Point<int> (attributes.x, attributes.y);
        current = next;
    }
    return current;
}
} // namespace

juce::Rectangle<int> innermostChildWindow (juce::ComponentPeer& peer)
{
    Connection connection;
    if (connection.display == nullptr)
        return {};

    const auto top = windowOf (peer);
    // An empty point lets any mapped child qualify, wherever it lies.
    std::optional<juce::Point<int>> anywhere;
    const auto current = topmostChild (connection.display, top, anywhere);

    XWindowAttributes attributes;
    int x = 0, y = 0;
    ::Window unused = 0;
    // Ending on `top` means no mapped child; otherwise the child's origin is translated into the
    // top window's coordinates.
    if (current == top || ! viewable (connection.display, current, attributes)
        || ! XTranslateCoordinates (connection.display, current, top, 0, 0, &x, &y, &unused))
        return {};
    return { x, y, attributes.width, attributes.height };
}

bool clickInWindow (juce::ComponentPeer& peer, juce::Point<int> position)
{
    Connection connection;
    if (connection.display == nullptr)
        return false;

    const auto top = windowOf (peer);
    // The point starts in the top window's coordinates, and topmostChild rewrites it into the
    // target's.
    std::optional<juce::Point<int>> local = position;
    const auto target = topmostChild (connection.display, top, local);
    if (target == top)
        return false;

    int rootX = 0, rootY = 0;
    ::Window unused = 0;
    XTranslateCoordinates (connection.display, target, DefaultRootWindow (connection.display), local->x, local->y, &rootX, &rootY, &unused);

    // The counter is static, so event times keep rising across calls.
    static Time time = 1000;
    for (const auto type : { ButtonPress, ButtonRelease })
    {
        XEvent event {};
        auto& button = event.xbutton;
        button.type = type;
        button.display = connection.display;
        button.window = target;
        button.root = DefaultRootWindow (connection.display);
        button.time = (time += 600); // never a double click
        button.x = local->x;
        button.y = local->y;
        button.x_root = rootX;
        button.y_root = rootY;
        // state gives the buttons held before the event: none for the press, button 1 for the
        // release.
        button.state = type == ButtonPress ? 0 : Button1Mask;
        button.button = Button1;
        button.same_screen = True;
        XSendEvent (connection.display, target, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
    }
    // XSync flushes both events to the server before the connection closes.
    XSync (connection.display, False);
    return true;
}
