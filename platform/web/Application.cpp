// The page as the application: checking there is one, handing the loop to the browser, fatal errors.
#include <emscripten.h>
#include <emscripten/console.h>
#include <emscripten/eventloop.h>

#include <string>

#include "Backend.h"
#include "Look.h"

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

// The enlargement for the page's layout, which changes with the viewport and the zoom.
extern "C" EMSCRIPTEN_KEEPALIVE int nb_scale(double availWidth, double availHeight, double devicePixelRatio,
                                             int width, int height) {
  return webfront::DevicePixelsPerPixel(availWidth, availHeight, devicePixelRatio, width, height);
}
