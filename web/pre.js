// Runs inside the game's module before it starts. The profile folder (/libsdl, the
// platform's preference folder) lives in memory; it is loaded from the browser's IndexedDB
// before the game starts, and the game's writes reach IndexedDB in turns (below).
(function () {
  const preRun = Module.preRun ? [].concat(Module.preRun) : [];
  const mount = '/libsdl';
  // Without the browser's storage (a private window may refuse it) nothing would last: the
  // game is told, and says so on its title.
  Module.profileLasting = true;
  const lost = function (why) {
    console.warn('Progress will not be kept in this browser: ' + why);
    Module.profileLasting = false;
  };
  preRun.unshift(function () {
    FS.mkdir(mount);
    if (typeof indexedDB === 'undefined') {
      lost('this browser has no IndexedDB');
      return;
    }
    try {
      FS.mount(IDBFS, {}, mount);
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

  // Every tab of the page has its own copy of the folder, and the browser's storage is shared:
  // a tab writing its whole copy back would undo another tab's matches. So the game commits in
  // a turn, one IndexedDB transaction (the browser runs them one at a time over the tabs of a
  // site, and keeps all of one or none): it reads what is kept now, puts that in the tab's
  // folder, lets the game commit its waiting changes over it (the match count adds up, the
  // best record is the larger, choices are the last written, as between two copies of the
  // native game on one file), and writes back only what changed. The files are kept as
  // IDBFS keeps them, one entry per path: {timestamp, mode, contents}.
  Module.profileTurn = false;
  const files = function () {
    const found = {};
    const walk = function (dir) {
      for (const name of FS.readdir(dir)) {
        if (name === '.' || name === '..') continue;
        const path = dir + '/' + name;
        const stat = FS.stat(path);
        if (FS.isDir(stat.mode)) {
          found[path] = { timestamp: stat.mtime, mode: stat.mode };
          walk(path);
        } else if (FS.isFile(stat.mode)) {
          found[path] = { timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path) };
        }
      }
    };
    walk(mount);
    return found;
  };
  const same = function (a, b) {
    if (!a || !b || a.mode !== b.mode || !a.contents !== !b.contents) return false;
    if (!a.contents) return true;
    if (a.contents.length !== b.contents.length) return false;
    for (let i = 0; i < a.contents.length; i++) if (a.contents[i] !== b.contents[i]) return false;
    return true;
  };
  // Makes the tab's folder what the browser keeps.
  const bring = function (kept) {
    const here = files();
    for (const path of Object.keys(here).sort().reverse()) {
      if (kept[path]) continue;
      if (FS.isDir(here[path].mode)) FS.rmdir(path);
      else FS.unlink(path);
    }
    for (const path of Object.keys(kept).sort()) {
      const entry = kept[path];
      if (same(entry, here[path])) continue;
      if (FS.isDir(entry.mode)) {
        if (!here[path]) FS.mkdir(path, entry.mode);
      } else {
        FS.writeFile(path, entry.contents);
      }
      FS.chmod(path, entry.mode);
      FS.utime(path, entry.timestamp.getTime(), entry.timestamp.getTime());
    }
  };
  let running = false;
  let asked = false;
  const turn = function () {
    running = true;
    asked = false;
    let kept = null;
    const done = function (ok, why) {
      running = false;
      if (!ok) {
        console.warn('The profile could not be kept: ' + why);
        // Back to what the browser keeps; the store's changes wait for the next turn.
        if (kept) {
          Module._crownkeep_store_release();
          bring(kept);
        }
      }
      Module._crownkeep_store_kept(ok ? 1 : 0);
      // After a failure the store asks again with its next write or scene load.
      if (ok && asked) turn();
    };
    IDBFS.getDB(mount, function (err, db) {
      if (err) return done(false, err);
      let tx;
      try {
        tx = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      } catch (e) {
        return done(false, e);
      }
      let refused = null;
      tx.oncomplete = function () { done(true); };
      tx.onabort = function () { done(false, refused || tx.error); };
      const store = tx.objectStore(IDBFS.DB_STORE_NAME);
      const read = {};
      store.openCursor().onsuccess = function (event) {
        const cursor = event.target.result;
        if (cursor) {
          read[cursor.primaryKey] = cursor.value;
          cursor.continue();
          return;
        }
        // All of it read; no other tab writes until this transaction ends.
        kept = read;
        asked = false;
        Module._crownkeep_store_release();
        bring(kept);
        Module.profileTurn = true;
        try {
          Module._crownkeep_store_turn();
        } finally {
          Module.profileTurn = false;
        }
        const now = files();
        try {
          for (const path in now) if (!same(now[path], kept[path])) store.put(now[path], path);
          for (const path in kept) if (!now[path]) store.delete(path);
        } catch (e) {
          // Nothing of the turn is kept; the store hears so when the transaction ends.
          refused = e;
          tx.abort();
        }
      };
    });
  };
  Module.askProfileTurn = function () {
    asked = true;
    if (Module.profileLasting && !running) turn();
  };
  // Whether a write of the game still waits to be kept by the browser.
  Module.profileWaiting = function () { return running || (asked && Module.profileLasting); };
})();
