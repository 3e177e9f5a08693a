// The front end's calls into the page: C++ values in, the page's own functions (page.js) out.
mergeInto(LibraryManager.library, {
  nb_page_present: function() {
    return typeof document !== 'undefined' && !!Module['page'];
  },
  nb_page_fatal: function(message) {
    if (Module['page']) Module['page'].fatal(UTF8ToString(message));
  },
  nb_page_ended: function() {
    if (Module['page']) Module['page'].ended();
  },

  nb_window_create: function(id, caption, width, height, main, closeButton, background, icon, iconWidth,
                             iconHeight) {
    var iconData = null;
    if (iconWidth > 0 && iconHeight > 0) {
      iconData = new ImageData(new Uint8ClampedArray(HEAPU8.subarray(icon, icon + iconWidth * iconHeight * 4)),
                               iconWidth, iconHeight);
    }
    Module['page'].createWindow(id, {
      caption: UTF8ToString(caption), width: width, height: height, main: !!main,
      closeButton: !!closeButton, background: UTF8ToString(background), icon: iconData
    });
  },
  nb_window_destroy: function(id) {
    Module['page'].destroyWindow(id);
  },
  nb_window_caption: function(id, caption) {
    Module['page'].setCaption(id, UTF8ToString(caption));
  },
  nb_window_present: function(id, frame, left, top, width, height) {
    Module['page'].present(id, HEAPU8.buffer, frame, left, top, width, height);
  },
  nb_window_visible: function(id, visible) {
    Module['page'].setVisible(id, !!visible);
  },
  nb_window_client_size: function(id, width, height) {
    Module['page'].setClientSize(id, width, height);
  },
  // The modal display: the C++ stack sleeps (Asyncify) while the page goes on running.
  nb_window_wait_modal: function(id) {
#if ASYNCIFY
    return Asyncify.handleSleep(function(wakeUp) {
      Module['nbModalWake'] = Module['nbModalWake'] || {};
      Module['nbModalWake'][id] = wakeUp;
    });
#endif
  },
  nb_window_end_modal: function(id) {
    var wakes = Module['nbModalWake'] || {};
    var wakeUp = wakes[id];
    delete wakes[id];
    // Never resume a sleeping stack from inside another call into the program.
    if (wakeUp) queueMicrotask(wakeUp);
  },

  nb_control_create: function(windowId, id, kind, left, top, width, height, caption, fontFamilies, fontPixels,
                              color, visible, isDefault, picture, pictureWidth, pictureHeight) {
    var pictureData = null;
    if (pictureWidth > 0 && pictureHeight > 0) {
      pictureData = new ImageData(
          new Uint8ClampedArray(HEAPU8.subarray(picture, picture + pictureWidth * pictureHeight * 4)),
          pictureWidth, pictureHeight);
    }
    Module['page'].createControl(windowId, id, {
      kind: ['button', 'label', 'image', 'box'][kind], left: left, top: top, width: width, height: height,
      caption: UTF8ToString(caption), fontFamilies: UTF8ToString(fontFamilies), fontPixels: fontPixels,
      color: UTF8ToString(color), visible: !!visible, isDefault: !!isDefault, picture: pictureData
    });
  },
  nb_control_destroy: function(id) {
    Module['page'].destroyControl(id);
  },
  nb_control_focus: function(id) {
    Module['page'].focusControl(id);
  },
  nb_control_bounds: function(id, left, top, width, height) {
    Module['page'].setControlBounds(id, left, top, width, height);
  },
  nb_control_measure: function(id, extent) {
    var e = Module['page'].measureControl(id);
    HEAP32[extent >> 2] = e[0];
    HEAP32[(extent >> 2) + 1] = e[1];
    HEAP32[(extent >> 2) + 2] = e[2];
  },

  nb_timer_start: function(id, milliseconds) {
    var timers = Module['nbTimers'] = Module['nbTimers'] || {};
    if (timers[id]) clearInterval(timers[id]);
    timers[id] = setInterval(function() { Module['_nb_timer_fire'](id); }, milliseconds);
  },
  nb_timer_stop: function(id) {
    var timers = Module['nbTimers'] || {};
    if (timers[id]) clearInterval(timers[id]);
    delete timers[id];
  },
});
