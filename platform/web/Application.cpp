// The page as the application: checking there is one, handing the loop to the browser, fatal errors.
//
// Implements all of Backend.h in a page (page.js, through library.js): Window.cpp (a form as a
// section of the page, its frame a canvas, the modal wait on Asyncify), Controls.cpp (page elements),
// Timer.cpp (the browser's intervals), Keys.cpp, Look.cpp (CSS colours and fonts); the page asks the
// core for its layout (nb_scale, nb_centre, nb_box_zoom, below). Leaves out: a return from Run (the
// browser runs the loop), a later form shown but not modal (it shows as a box over the page all the
// same), the session's end (a page has none), Front.h.
#include <emscripten.h>
#include <emscripten/console.h>
#include <emscripten/eventloop.h>

#include <string>

#include "Backend.h"
#include "Placement.h"
#include "Scaling.h"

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

// The page's layout, which changes with the viewport and the zoom, as the core decides it: the main
// window's enlargement, where it stands, and the box's zoom.
extern "C" {
EMSCRIPTEN_KEEPALIVE int nb_scale(double availWidth, double availHeight, double devicePixelRatio, int width,
                                  int height) {
  return FitPictureScale(availWidth, availHeight, devicePixelRatio, width, height);
}
// One axis of CentredOrigin: the viewport is the work area.
EMSCRIPTEN_KEEPALIVE int nb_centre(int room, int outer) { return CentredOrigin({0, 0, room, room}, outer, outer).X; }
EMSCRIPTEN_KEEPALIVE int nb_box_zoom(double mainPixelsPerPixel, int room, int boxOuterWidth) {
  return BoxZoom(mainPixelsPerPixel, room, boxOuterWidth);
}
}
