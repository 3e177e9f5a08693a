// The page as the application: checking there is one, handing the loop to the browser, fatal errors.
//
// Implements all of Backend.h in a page (page.js, through library.js): Window.cpp (a form as a
// section of the page, its frame a canvas, the modal wait on Asyncify), Controls.cpp (page elements),
// Timer.cpp (the browser's intervals), Keys.cpp, Look.cpp (CSS colours and fonts); the page asks the
// core for its layout (nb_place, nb_box_zoom, below). Leaves out: a return from Run (the
// browser runs the loop), a later form shown but not modal (it shows as a box over the page all the
// same), the session's end (a page has none), Front.h.
#include <emscripten.h>
#include <emscripten/console.h>
#include <emscripten/eventloop.h>

#include <string>

#include "Backend.h"
#include "Placement.h"

extern "C" {
int nb_page_present();
void nb_page_fatal(const char* message);
void nb_page_ended();
}

namespace backend {

void Initialize() {
  if (!nb_page_present()) throw BackendError("no page to show the game in: open index.html in a browser");
}

// The browser runs the loop: leave main without returning from it, so the forms stay alive and the
// page's events call into them from now on.
void Run() { emscripten_unwind_to_js_event_loop(); }

void Quit() { nb_page_ended(); }

void ReportFatalError(const std::string& message) {
  // Straight to the console: printf's engine would be most of what the program carries for this line.
  emscripten_console_warn(("nuberapo: " + message).c_str());
  nb_page_fatal(message.c_str());
}

void Shutdown() {}

}  // namespace backend

// The page's layout, which changes with the viewport and the zoom, as the core decides it: where the main
// window stands, on whole device pixels, and the box's zoom. The place is read back a number at a time
// (the page holds no view of the program's memory): 0 the scale, 1 the border, 2 the title bar, 3 to 6
// the window's left, top, width and height, all in device pixels.
namespace {
PagePlace pagePlace;
}
extern "C" {
EMSCRIPTEN_KEEPALIVE int nb_place(double viewportWidth, double viewportHeight, double devicePixelRatio, int width,
                                  int height, double border, double titleBar, double sideMargin, double endMargin,
                                  double belowWidth, double belowHeight) {
  pagePlace = PlacePageWindow(viewportWidth, viewportHeight, devicePixelRatio, width, height,
                              {border, titleBar, sideMargin, endMargin, belowWidth, belowHeight});
  return pagePlace.Scale;
}
EMSCRIPTEN_KEEPALIVE int nb_placed(int part) {
  const PagePlace& p = pagePlace;
  const int parts[] = {p.Scale, p.Border, p.TitleBar, p.Window.Left, p.Window.Top, p.Window.Width(), p.Window.Height()};
  return part >= 0 && part < 7 ? parts[part] : 0;
}
EMSCRIPTEN_KEEPALIVE double nb_box_zoom(double mainPixelsPerPixel, int roomWidth, int roomHeight, int boxWidth,
                                        int boxHeight) {
  return BoxZoom(mainPixelsPerPixel, roomWidth, roomHeight, boxWidth, boxHeight);
}
}
