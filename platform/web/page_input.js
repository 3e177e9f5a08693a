// page.js: the keyboard and the mouse, and the focus that brings the keys to the game.

function shiftBits(event) {
  // In TShiftFlag order: shift, alt, ctrl, then the left, right and middle buttons held.
  var bits = (event.shiftKey ? 1 : 0) | (event.altKey ? 2 : 0) | (event.ctrlKey ? 4 : 0);
  var buttons = event.buttons || 0;
  if (buttons & 1) bits |= 8;
  if (buttons & 2) bits |= 16;
  if (buttons & 4) bits |= 32;
  return bits;
}

// The press on the frame opens the box at once, so its release lands on whatever lies under the
// pointer by then (the box, its layer): the context menu and a side button's step back or forward
// in the history come from the release, and are stopped wherever it lands.
var framePress = false;
function watchFramePress() {
  window.addEventListener('mousedown', function(event) {
    framePress = !!mainWindow && event.target === mainWindow.frame;
  }, true);
  // The menu key opens a context menu of its own, not one the frame's press asked for.
  window.addEventListener('keydown', function() { framePress = false; }, true);
  window.addEventListener('contextmenu', function(event) {
    if (framePress || (mainWindow && event.target === mainWindow.frame)) event.preventDefault();
  }, true);
  ['mouseup', 'pointerup', 'auxclick'].forEach(function(name) {
    window.addEventListener(name, function(event) { if (framePress && event.button > 2) event.preventDefault(); }, true);
  });
}

// Focusing makes the browser lay the page out at once: not before the first frame has been painted.
function focusGame() {
  if (!painted) return;
  var desktop = $('desktop');
  if (desktop && document.activeElement !== desktop) desktop.focus({preventScroll: true});
}

// Keys that would scroll the page or press a focused button are the game's, and so is any key a rule
// of the form took (Tab while the box is up keeps the focus in it). Everything else (reload, zoom,
// ...) stays the browser's.
var pageKeys = {13: 1, 32: 1, 33: 1, 34: 1, 35: 1, 36: 1, 37: 1, 38: 1, 39: 1, 40: 1};

function keyDown(event) {
  if (stopped || !Module._nb_key_down || event.isComposing) return;
  var code = event.keyCode || event.which || 0;
  if (pageKeys[code]) event.preventDefault();
  if (Module._nb_key_down(code, shiftBits(event))) event.preventDefault();
}
