// The page around the game: loading the program, its windows and controls, keys, mouse, touch, scaling.
'use strict';

(function() {
  var windows = {};   // id -> {root, bar, caption, client, frame, context, image, main, width, height, ...}
  var controls = {};  // id -> element
  var mainWindow = null;
  var modalWindow = null;
  var stopped = false;
  var firstFrame = true;
  var painted = false;

  function $(id) { return document.getElementById(id); }

  function showMessage(text) {
    var box = $('message');
    // Told before the body is parsed: shown once it is.
    if (!box) {
      document.addEventListener('DOMContentLoaded', function() { showMessage(text); });
      return;
    }
    box.textContent = text;
    box.hidden = false;
  }

  // Something the player must be told: the program could not load, or stopped. The first cause found
  // stays: what fails after it (an aborted fetch, say) follows from it.
  var fatalShown = false;
  function fatal(text) {
    if (fatalShown) return;
    fatalShown = true;
    stopped = true;
    useFonts();
    showMessage(text);
    var loading = $('loading');
    if (loading) loading.hidden = true;
    else document.addEventListener('DOMContentLoaded', function() { $('loading').hidden = true; });
  }

  // The Japanese faces page.css names cost a font look-up each in a layout: they come after the first frame.
  function useFonts() { document.documentElement.classList.add('fonts'); }

  function pictureCanvas(imageData, className) {
    var canvas = document.createElement('canvas');
    canvas.className = className;
    canvas.width = imageData.width;
    canvas.height = imageData.height;
    canvas.getContext('2d').putImageData(imageData, 0, 0);
    return canvas;
  }

  function shiftBits(event) {
    // In TShiftFlag order: shift, alt, ctrl, then the left, right and middle buttons held.
    var bits = (event.shiftKey ? 1 : 0) | (event.altKey ? 2 : 0) | (event.ctrlKey ? 4 : 0);
    var buttons = event.buttons || 0;
    if (buttons & 1) bits |= 8;
    if (buttons & 2) bits |= 16;
    if (buttons & 4) bits |= 32;
    return bits;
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

  function ended() {
    stopped = true;
    showMessage('ゲームは終了しました。ページを再読み込みすると、また遊べます。');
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
    // A hair over the device pixel: a browser that truncates its layout units, or whose ratio is a float's,
    // then still lands on it rather than just short of it, which moves a block's edge.
    var css = function(devicePixels) { return (devicePixels + 1 / 256) / ratio + 'px'; };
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

  function setUpTouch() {
    var touch = $('touch');
    var hasTouch = ('ontouchstart' in window) || navigator.maxTouchPoints > 0;
    touch.hidden = !hasTouch;
    if (!hasTouch) return;
    var releases = [];
    // A page hidden or out of focus hears no more lifts: every held button is let go.
    function releaseAll() { releases.forEach(function(release) { release(); }); }
    window.addEventListener('blur', releaseAll);
    document.addEventListener('visibilitychange', function() { if (document.visibilityState === 'hidden') releaseAll(); });
    touch.querySelectorAll('button[data-key]').forEach(function(button) {
      var key = Number(button.dataset.key);
      var repeat = null;
      // The fingers (or pens) on the button: it repeats until the last of them lifts.
      var down = {};
      function stop() {
        clearTimeout(repeat);
        clearInterval(repeat);
        repeat = null;
      }
      releases.push(function() {
        down = {};
        stop();
      });
      button.addEventListener('pointerdown', function(event) {
        event.preventDefault();
        if (stopped || modalWindow || !Module._nb_key_down) return;
        down[event.pointerId] = true;
        stop();
        Module._nb_key_down(key, 0);
        // Held down, it repeats like a held key.
        repeat = setTimeout(function() {
          repeat = setInterval(function() { if (!modalWindow) Module._nb_key_down(key, 0); }, 50);
        }, 400);
      });
      ['pointerup', 'pointercancel', 'pointerleave'].forEach(function(name) {
        button.addEventListener(name, function(event) {
          delete down[event.pointerId];
          if (!Object.keys(down).length) stop();
        });
      });
      button.addEventListener('contextmenu', function(event) { event.preventDefault(); });
    });
  }

  // The program is fetched and compiled here, so a missing or damaged file gets a message of its own.
  // Compiling starts at once, while the rest of the page still loads; instantiating waits for nuberapo.js.
  // The mode and credentials of the page's preload (no crossorigin), so that this fetch takes it up; the
  // file is the page's own, so the response can still be read.
  var url = 'nuberapo.wasm';
  // A server that takes the request and never answers would leave the page loading for good.
  var ANSWER_SECONDS = 30;
  var abort = window.AbortController ? new AbortController() : null;
  var answerLimit = setTimeout(function() {
    fatal('ゲームを読み込めませんでした。' + url + ' を頼んでから ' + ANSWER_SECONDS + ' 秒たっても、サーバーから' +
          '答えがありません。ネットワークを確かめて、ページを再読み込みしてください。');
    if (abort) abort.abort();
  }, ANSWER_SECONDS * 1000);
  var compiled = fetch(url, {mode: 'no-cors', credentials: 'include', signal: abort ? abort.signal : undefined}).then(function(response) {
    clearTimeout(answerLimit);
    if (!response.ok) throw new Error(url + ' がサーバーから届きませんでした（HTTP ' + response.status + ' ' + response.statusText + '）。');
    var type = response.headers.get('Content-Type') || '';
    if (WebAssembly.compileStreaming && type.indexOf('application/wasm') === 0) return WebAssembly.compileStreaming(response);
    return response.arrayBuffer().then(function(bytes) { return WebAssembly.compile(bytes); });
  });
  compiled.catch(function() {});  // reported once nuberapo.js asks for it
  // Some engines reject the compile with a message that does not name the policy; the report does.
  var policyForbidsWasm = false;
  var policyForbidsFetch = false;
  document.addEventListener('securitypolicyviolation', function(event) {
    if (/wasm-eval|^eval$/.test(event.blockedURI)) policyForbidsWasm = true;
    if (/^connect-src|^default-src/.test(event.effectiveDirective || event.violatedDirective || '') &&
        event.blockedURI.indexOf(url) >= 0) policyForbidsFetch = true;
  });
  var wasmAsked = false;

  // The program may arrive before the page's body is parsed: its windows wait for start().
  var bodyParsed;
  var bodyReady = new Promise(function(resolve) { bodyParsed = resolve; });

  function instantiateWasm(imports, done) {
    wasmAsked = true;
    Promise.all([compiled, bodyReady]).then(function(ready) {
      var module = ready[0];
      return WebAssembly.instantiate(module, imports).then(function(instance) { return [instance, module]; });
    }).then(function(result) {
      done(result[0], result[1]);
    }, function(error) {
      var text = String(error && error.message || error);
      if (policyForbidsWasm || /Content.Security.Policy|\bCSP\b|unsafe-eval/i.test(text))
        text = 'このページの Content-Security-Policy が WebAssembly のコンパイルを許していません。script-src に ' +
               '\'wasm-unsafe-eval\' を加えてください（' + text + '）。';
      else if (location.protocol === 'file:')
        text = 'ファイルとして開いたページ（file://）からは ' + url + ' を読み込めません。フォルダーをウェブサーバーで' +
               '配信し、そのアドレスを開いてください（ソースツリーでは scripts/play_web.sh、フォルダーの中では ' +
               'python3 -m http.server で配信できます）。';
      else if (policyForbidsFetch)
        text = 'このページの Content-Security-Policy が ' + url + ' を読み込むことを許していません。connect-src に ' +
               '\'self\' を加えてください（' + text + '）。';
      // An opaque origin (a sandbox without allow-same-origin) may fetch nothing from the page's server.
      else if (window.origin === 'null')
        text = 'このページは、元のオリジンを持たない sandbox（iframe の sandbox 属性か Content-Security-Policy の sandbox）の' +
               '中で開かれているため、' + url + ' を読み込めません。sandbox に allow-same-origin を加えるか、ページを直接' +
               '開いてください（' + text + '）。';
      else if (error instanceof WebAssembly.CompileError || error instanceof WebAssembly.LinkError)
        text = url + ' が壊れているか途中までしか届いていないため、起動できません（' + text + '）。';
      else if (error instanceof TypeError)
        text = url + ' がサーバーから届きませんでした（' + text + '）。';
      fatal('ゲームを読み込めませんでした。' + text);
    });
    return {};
  }

  window.Module = {
    page: {createWindow: createWindow, destroyWindow: destroyWindow, setCaption: setCaption, present: present,
           setVisible: setVisible, setClientSize: setClientSize, createControl: createControl,
           destroyControl: destroyControl, focusControl: focusControl, setControlBounds: setControlBounds,
           measureControl: measureControl,
           fatal: fatal, ended: ended},
    instantiateWasm: instantiateWasm,
    onAbort: function(what) {
      if (!stopped) fatal('ゲームが止まりました。' + (what ? String(what) : ''));
    },
    printErr: function(text) { console.warn(text); }
  };

  // After the first frame: a player who has played once can play again offline (sw.js).
  function keepForOffline() {
    if (!('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol)) return;
    navigator.serviceWorker.register('sw.js').catch(function(error) {
      console.info('nuberapo: this page will not play offline: ' + (error && error.message || error));
    });
  }

  function start() {
    setUpTouch();
    layout();
    bodyParsed();
  }

  // "読み込み中…" only where loading takes a while: laying it out (its font fallback) would otherwise come
  // first on the way to the first frame.
  setTimeout(function() {
    var loading = $('loading');
    if (loading && firstFrame && !stopped) loading.hidden = false;
  }, 500);
  watchFramePress();
  watchRatio();
  window.addEventListener('keydown', keyDown, true);
  window.addEventListener('resize', layout);
  // The program's script, once Module is ready for it (the page preloads it meanwhile). Its handler
  // is set here, not in the page, so that a policy without 'unsafe-inline' still shows the message.
  var program = document.createElement('script');
  program.addEventListener('error', function() {
    fatal('ゲームを読み込めませんでした。nuberapo.js が見つからないか、サーバーから届きませんでした。');
  });
  // A script that arrives but cannot run (cut short, damaged) still loads: it just never asks for the program.
  var programError = '';
  window.addEventListener('error', function(event) {
    if (/nuberapo\.js$/.test(event.filename || '')) programError = String(event.message || '');
  });
  program.addEventListener('load', function() {
    if (!wasmAsked) fatal('ゲームを読み込めませんでした。nuberapo.js が壊れているか途中までしか届いていないため、' +
                          '起動できません' + (programError ? '（' + programError + '）' : '') + '。');
  });
  try {
    program.src = 'nuberapo.js';
  } catch (error) {
    // Trusted Types accept no plain address for a script.
    fatal('ゲームを読み込めませんでした。このページの Content-Security-Policy の require-trusted-types-for \'script\' が、' +
          'nuberapo.js を読み込ませません（' + String(error && error.message || error) + '）。');
  }
  if (!fatalShown) document.head.appendChild(program);
  // The page's own message for a page.js that never ran (see page.css) gives way to this script's.
  document.documentElement.classList.add('page-js');
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start);
  else start();
})();
