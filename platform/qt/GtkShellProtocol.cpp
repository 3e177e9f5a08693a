// gtk_shell1's interface tables, as wayland-scanner writes them in C, built in this C++ project: the
// header first, so that the tables keep the C linkage it declares them with.
#include "gtk-shell-client-protocol.h"

#include "gtk-shell-protocol.c"
