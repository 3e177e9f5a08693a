// page.js: playing again without the network, once played (sw.js keeps the files).

// After the first frame: a player who has played once can play again offline (sw.js).
function keepForOffline() {
  if (!('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol)) return;
  navigator.serviceWorker.register('sw.js').catch(function(error) {
    console.info('nuberapo: this page will not play offline: ' + (error && error.message || error));
  });
}
