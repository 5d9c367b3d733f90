// The playable ad's side of the page (roadfill-ad.html only; src/shell/web/CMakeLists.txt
// puts it in). In an ad container (window.mraid, MRAID 2 or 3) the game waits for the
// container to be ready and the ad to be on screen, and pauses whenever the ad leaves
// the screen; with no container it starts at once. The store link is set at build time
// (ROADFILL_STORE_LINK) and opens through mraid.open, or a new tab without a container.
(function () {
  var storeLink = @ROADFILL_STORE_LINK_JS@;
  var mraid = window.mraid || null;
  var ready = mraid === null;
  var onScreen = mraid === null;
  function changed() {
    if (Module.roadfillVisibilityChanged) Module.roadfillVisibilityChanged();
  }
  function listen(type, handler) {
    try { mraid.addEventListener(type, handler); } catch (e) { /* an MRAID 2 container has no exposureChange */ }
  }
  function whenReady() {
    ready = true;
    try { onScreen = !!mraid.isViewable(); } catch (e) { onScreen = true; }
    listen('viewableChange', function (viewable) { onScreen = !!viewable; changed(); });
    listen('exposureChange', function (percent) { onScreen = +percent > 0; changed(); });
    listen('stateChange', function (state) { if (state === 'hidden') { onScreen = false; changed(); } });
    changed();
  }
  if (mraid !== null) {
    var state = 'loading';
    try { state = mraid.getState(); } catch (e) { /* treated as still loading */ }
    if (state === 'loading') mraid.addEventListener('ready', whenReady);
    else whenReady();
  }
  // The web shell asks this with the page's own visibility (WebPageLifecycle).
  Module.roadfillContainerHides = function () { return !(ready && onScreen); };
  // The game's store button (WebStorePage) calls this.
  Module.roadfillStore = {
    link: storeLink,
    open: function () {
      if (!/^https?:\/\//i.test(storeLink)) return;
      if (mraid !== null) mraid.open(storeLink);
      else window.open(storeLink, '_blank', 'noopener');
    }
  };
})();
