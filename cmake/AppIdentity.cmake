# The names the desktop knows the game by, shared by the install rules and their tests.
set(NUBERAPO_APP_ID io.github.nuberapo.nuberapo)
set(NUBERAPO_ICON_SIZES 32 64 128 256)
set(NUBERAPO_ICON_DIR ${CMAKE_BINARY_DIR}/packaging/icons)
