// page.js: the program's windows and controls as parts of the page, and their layout on device pixels.
// The page's files share one scope, joined in build order (CMakeLists.txt); this one comes first.

var windows = {};   // id -> {root, bar, caption, client, frame, context, image, main, width, height, ...}
var controls = {};  // id -> element
var mainWindow = null;
var modalWindow = null;
var firstFrame = true;
var painted = false;

function pictureCanvas(imageData, className) {
  var canvas = document.createElement('canvas');
  canvas.className = className;
  canvas.width = imageData.width;
  canvas.height = imageData.height;
  canvas.getContext('2d').putImageData(imageData, 0, 0);
  return canvas;
}

function createWindow(id, options) {
  var root = document.createElement('section');
  root.className = 'window' + (options.main ? ' main' : ' dialog');
  root.dataset.window = String(id);
  root.hidden = true;

  var bar = document.createElement('div');
  bar.className = 'titlebar';
  if (options.icon) bar.appendChild(pictureCanvas(options.icon, 'icon'));
  var caption = document.createElement('span');
  caption.className = 'caption';
  caption.textContent = options.caption;
  caption.id = 'caption-' + id;
  root.setAttribute('aria-labelledby', caption.id);
  bar.appendChild(caption);
  if (options.closeButton) {
    var close = document.createElement('button');
    close.className = 'close';
    close.type = 'button';
    close.tabIndex = -1;
    close.setAttribute('aria-label', '閉じる');
    close.textContent = '×';
    close.addEventListener('click', function() { Module._nb_close(id); });
    bar.appendChild(close);
  }
  root.appendChild(bar);

  var client = document.createElement('div');
  client.className = 'client';
  client.style.width = options.width + 'px';
  client.style.height = options.height + 'px';
  client.style.background = options.background;
  var frame = document.createElement('canvas');
  frame.className = 'frame';
  frame.width = options.width;
  frame.height = options.height;
  client.appendChild(frame);
  root.appendChild(client);

  var w = {root: root, bar: bar, caption: caption, client: client, frame: frame, context: frame.getContext('2d'),
           image: null, main: options.main, width: options.width, height: options.height,
           captionText: options.caption, scale: 1};
  windows[id] = w;

  if (options.main) {
    mainWindow = w;
    // The picture as the program gives it; the frame holds it enlarged, a device pixel for each of its
    // own, so the browser has nothing left to scale.
    w.source = document.createElement('canvas');
    w.source.width = options.width;
    w.source.height = options.height;
    w.sourceContext = w.source.getContext('2d');
    w.context.imageSmoothingEnabled = false;
    // The tab's title costs the browser a round to its window even when it does not change.
    if (document.title !== options.caption) document.title = options.caption;
    // Any button pressed on the frame goes to the game; the press that focuses the page counts too.
    frame.addEventListener('mousedown', function(event) {
      event.preventDefault();
      focusGame();
      var r = frame.getBoundingClientRect();
      var x = Math.floor((event.clientX - r.left) * w.width / r.width);
      var y = Math.floor((event.clientY - r.top) * w.height / r.height);
      Module._nb_mouse_down(id, event.button, shiftBits(event), x, y);
    });
    $('desktop').insertBefore(root, $('touch'));
    layout();
  } else {
    root.setAttribute('role', 'dialog');
    root.setAttribute('aria-modal', 'true');
    $('modal-layer').appendChild(root);
  }
}

function destroyWindow(id) {
  var w = windows[id];
  if (!w) return;
  w.root.remove();
  delete windows[id];
}

function setCaption(id, text) {
  var w = windows[id];
  // Every key sets the caption, mostly to what it was: the title bar and the tab need not hear of it.
  if (!w || w.captionText === text) return;
  w.captionText = text;
  w.caption.textContent = text;
  if (w.main) document.title = text;
}

function present(id, buffer, pointer, left, top, width, height) {
  var w = windows[id];
  if (!w) return;
  // A view of the program's memory, made again only when the memory has grown.
  if (!w.image || w.image.data.buffer !== buffer || w.imagePointer !== pointer) {
    w.image = new ImageData(new Uint8ClampedArray(buffer, pointer, w.width * w.height * 4), w.width, w.height);
    w.imagePointer = pointer;
  }
  if (w.source) {
    w.sourceContext.putImageData(w.image, 0, 0, left, top, width, height);
    var k = w.scale;
    w.context.drawImage(w.source, left, top, width, height, left * k, top * k, width * k, height * k);
  } else {
    w.context.putImageData(w.image, 0, 0, left, top, width, height);
  }
  if (w.main && firstFrame) {
    firstFrame = false;
    var loading = $('loading');
    if (loading) loading.hidden = true;
    window.nuberapoFirstFrame = performance.now();
    // The callback after next runs once the frame holding the picture has been rendered.
    requestAnimationFrame(function() {
      requestAnimationFrame(function() {
        window.nuberapoFirstFramePainted = performance.now();
        painted = true;
        useFonts();
        focusGame();
        keepForOffline();
      });
    });
  }
}

function setVisible(id, visible) {
  var w = windows[id];
  if (!w) return;
  w.root.hidden = !visible;
  if (w.main) {
    if (visible) {
      layout();
      focusGame();
    }
    return;
  }
  var layer = $('modal-layer');
  if (visible) {
    // Presses beside the box change nothing, not even the focus.
    if (!layer.onmousedown) layer.onmousedown = function(event) {
      if (!(event.target instanceof HTMLButtonElement)) event.preventDefault();
    };
    modalWindow = w;
    layer.hidden = false;
    layoutDialog(w);
  } else if (modalWindow === w) {
    modalWindow = null;
    layer.hidden = true;
    focusGame();
  }
}

function createControl(windowId, id, c) {
  var w = windows[windowId];
  if (!w) return;
  var element;
  if (c.kind === 'button') {
    element = document.createElement('button');
    element.type = 'button';
    element.textContent = c.caption;
    if (c.isDefault) element.classList.add('default');
    element.addEventListener('click', function() { Module._nb_button_click(id); });
    // A click (or the browser) gave the button the keyboard: its form's Space and Tab go on from it.
    element.addEventListener('focus', function() { Module._nb_control_focused(id); });
  } else if (c.kind === 'image') {
    element = c.picture ? pictureCanvas(c.picture, '') : document.createElement('div');
  } else {
    element = document.createElement('div');
    element.textContent = c.caption;
  }
  element.classList.add('control', c.kind);
  var s = element.style;
  s.left = c.left + 'px';
  s.top = c.top + 'px';
  s.width = c.width + 'px';
  s.height = c.height + 'px';
  s.fontFamily = c.fontFamilies;
  s.fontSize = c.fontPixels + 'px';
  s.color = c.color;
  element.hidden = !c.visible;
  controls[id] = element;
  w.client.appendChild(element);
}

function destroyControl(id) {
  if (controls[id]) controls[id].remove();
  delete controls[id];
}

function focusControl(id) {
  if (controls[id]) controls[id].focus();
}

function setControlBounds(id, left, top, width, height) {
  var element = controls[id];
  if (!element) return;
  element.style.left = left + 'px';
  element.style.top = top + 'px';
  element.style.width = width + 'px';
  element.style.height = height + 'px';
}

function setClientSize(id, width, height) {
  var w = windows[id];
  if (!w || w.main) return;
  w.width = width;
  w.height = height;
  w.client.style.width = width + 'px';
  w.client.style.height = height + 'px';
}

var inkContext = null;

// A text's size as the page lays it out, in whole CSS pixels: measured on a copy laid out beside the page,
// so the box need not be shown first, and with every style the page gives the control. The blank after
// the last character's ink comes from the canvas, which knows where the ink ends.
function measureControl(id) {
  var element = controls[id];
  if (!element || !element.textContent) return [0, 0, 0];
  var probe = element.cloneNode(true);
  probe.hidden = false;
  var s = probe.style;
  s.position = 'absolute';
  s.visibility = 'hidden';
  s.left = s.top = '0';
  s.width = s.height = 'auto';
  document.body.appendChild(probe);
  var r = probe.getBoundingClientRect();
  var style = getComputedStyle(probe);
  inkContext = inkContext || document.createElement('canvas').getContext('2d');
  inkContext.font = style.fontSize + ' ' + style.fontFamily;
  inkContext.letterSpacing = style.letterSpacing;
  var ink = Math.ceil(inkContext.measureText(probe.textContent).actualBoundingBoxRight || r.width);
  probe.remove();
  var width = Math.ceil(r.width);
  return [width, Math.ceil(r.height), Math.max(0, width - ink)];
}

// Sizes page.css gives the frame's surroundings, so the layout needs no measuring (which would make the
// browser lay out and match fonts before the first frame).
var TITLE_BAR = 22, BORDER = 1, TOUCH_HEIGHT = 16 + 72, TOUCH_WIDTH = 2 * 96 + 24, MARGIN = 12;

// Whole device pixels per game pixel, and every length from the viewport's corner to the frame on whole
// device pixels too (the core's PlacePageWindow), so no rounding of the browser's cuts a block.
function layout() {
  if (!mainWindow || !Module._nb_place) return;
  var ratio = window.devicePixelRatio || 1;
  var touch = !$('touch').hidden;
  // On a touch screen (a phone) the frame may use the whole width: a margin there would cost a
  // whole step of scale on the common 320 and 360 pixel wide screens.
  var k = Module._nb_place(window.innerWidth, window.innerHeight, ratio, mainWindow.width, mainWindow.height,
                           BORDER, TITLE_BAR, touch ? 0 : MARGIN, MARGIN, touch ? TOUCH_WIDTH : 0,
                           touch ? TOUCH_HEIGHT : 0);
  var css = function(devicePixels) { return devicePixels / ratio + 'px'; };
  var placed = function(part) { return css(Module._nb_placed(part)); };
  var w = mainWindow;
  w.frame.style.width = w.client.style.width = w.root.style.width = css(w.width * k);
  w.frame.style.height = w.client.style.height = css(w.height * k);
  // The border, drawn as padding (page.css).
  w.root.style.padding = placed(1);
  w.bar.style.height = placed(2);
  var desktop = $('desktop');
  desktop.style.left = placed(3);
  desktop.style.top = placed(4);
  desktop.style.width = placed(5);
  if (w.scale !== k || w.frame.width !== w.width * k) {
    w.scale = k;
    w.frame.width = w.width * k;
    w.frame.height = w.height * k;
    // A new size clears the canvas and its settings.
    w.context.imageSmoothingEnabled = false;
    w.context.drawImage(w.source, 0, 0, w.width * k, w.height * k);
  }
  if (modalWindow) layoutDialog(modalWindow);
}

// Moving to a screen of another scale, or zooming, changes the ratio without always resizing the
// viewport: the layout listens for the ratio itself, a new query for each new ratio.
function watchRatio() {
  if (!window.matchMedia) return;
  var query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
  function changed() {
    if (query.removeEventListener) query.removeEventListener('change', changed);
    else query.removeListener(changed);
    layout();
    watchRatio();
  }
  if (query.addEventListener) query.addEventListener('change', changed);
  else query.addListener(changed);
}

// The box is laid out in its own pixels and zoomed as the core says, up by a whole number, or down
// where the viewport is too small for it; 8 CSS pixels on each side of the viewport and 8 of the box's
// own border and shadow are left as room.
function layoutDialog(w) {
  var k = mainWindow ? mainWindow.scale / (window.devicePixelRatio || 1) : 1;
  w.root.style.zoom = String(Module._nb_box_zoom(k, window.innerWidth - 16, window.innerHeight - 16, w.width + 8,
                                                 w.height + TITLE_BAR + 8));
}
