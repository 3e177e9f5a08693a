// page.js: the two buttons a touch screen shows under the frame, walking as the arrow keys do.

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
