// The installed app's side of the page (roadfill.html only; src/shell/web/CMakeLists.txt
// puts it in). Once the game has loaded, the service worker (roadfill-sw.js) is
// registered: it keeps this build's files for starts without a network. A new build's
// worker fills its own cache in the background and is told to take over only once this
// page has everything it needs, so a running game never mixes two builds; the next start
// is the new build, and the saved settings (localStorage) are untouched by the change.
(function () {
  if (!('serviceWorker' in navigator) || location.protocol === 'file:') return;
  var loaded = false;
  var registration = null;
  function takeOver() {
    if (loaded && registration !== null && registration.waiting) registration.waiting.postMessage('roadfill-take-over');
  }
  var shown = Module.onGameReady;
  Module.onGameReady = function () {
    shown();
    loaded = true;
    // After the first frame: the worker's own download never slows the game's.
    navigator.serviceWorker.register('roadfill-sw.js').then(function (found) {
      registration = found;
      // A new build's worker may be installing already (the browser looks for one at each
      // start) or start to later.
      var watch = function (worker) {
        if (worker) worker.addEventListener('statechange', function () { if (worker.state === 'installed') takeOver(); });
      };
      watch(found.installing);
      found.addEventListener('updatefound', function () { watch(found.installing); });
      takeOver();
      // The browser looks for a new build on its own schedule; the page asks at each
      // start (with a network only: offline there is no news).
      if (navigator.onLine) found.update().catch(function () {});
    }, function (error) {
      console.warn('roadfill: no offline starts here: ' + error);
    });
  };
})();
