// Runs inside the game's module before it starts. The profile folder (/libsdl, the
// platform's preference folder) lives in memory; it is loaded from the browser's IndexedDB
// before the game starts and copied back after every write and when the page is hidden.
(function () {
  const preRun = Module.preRun ? [].concat(Module.preRun) : [];
  // Without the browser's storage (a private window may refuse it) nothing would last: the
  // game is told, and says so on its title.
  Module.profileLasting = true;
  const lost = function (why) {
    console.warn('Progress will not be kept in this browser: ' + why);
    Module.profileLasting = false;
  };
  preRun.unshift(function () {
    FS.mkdir('/libsdl');
    if (typeof indexedDB === 'undefined') {
      lost('this browser has no IndexedDB');
      return;
    }
    try {
      FS.mount(IDBFS, {}, '/libsdl');
    } catch (e) {
      lost(e);
      return;
    }
    addRunDependency('profile');
    FS.syncfs(true, function (err) {
      if (err) lost(err);
      removeRunDependency('profile');
    });
  });
  Module.preRun = preRun;

  // One copy at a time; a write during a copy asks for one more when it ends.
  let busy = false;
  let again = false;
  Module.flushProfile = function () {
    if (!Module.profileLasting) return;
    if (busy) {
      again = true;
      return;
    }
    busy = true;
    again = false;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) console.warn('The profile could not be kept: ' + err);
      if (again) Module.flushProfile();
    });
  };
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') Module.flushProfile();
  });
  window.addEventListener('pagehide', function () { Module.flushProfile(); });
})();
