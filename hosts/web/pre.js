// SPDX-License-Identifier: GPL-3.0-or-later
// Runs inside quennet.js before the game starts. The writable directory /data lives in
// IndexedDB (IDBFS): it is loaded before main, and written back after every change to a file
// in it (coalesced into one write-back per burst of writes) and when the page is hidden.
// Without IndexedDB (a private window), or when it does not answer, the game plays with its
// progress kept in memory and the page tells the grown-up.
//
// A generation number is kept beside the files (/data/.generation): each write-back raises
// it, and one that finds IndexedDB at a newer generation than it loaded (another tab wrote
// meanwhile) first takes that copy's stars into its own, the higher of each, so a write-back
// never puts older progress over newer; and its settings key by key, keeping only those this
// tab changed since it last read or stored the file.
/* global Module, FS, IDBFS, ccall, addRunDependency, removeRunDependency */
Module.preRun = Module.preRun || [];
// The game's own view of its state (hosts/web/Probe.cpp), for tests and figures.
Module.probe = function (question) {
  return ccall("quennet_probe", "string", ["string"], [question]);
};
Module.preRun.push(function () {
  var dataDir = "/data";
  var generationFile = dataDir + "/.generation";
  var settingsFile = dataDir + "/UserDefault.txt";
  var settingsBase = null;  // the settings file as this tab last read or stored it
  var OPEN_TIMEOUT_MS = 5000;
  var persist = false;
  var stopped = false;
  var syncing = false;
  var again = false;
  var timer = null;
  var waiters = [];
  var failedOnce = false;
  var generation = 0;

  function problem(kind, line) {
    console.log("quennet: " + line);
    if (Module.onStorageProblem) Module.onStorageProblem(kind);
  }

  function settle() {
    if (syncing || timer !== null) return;
    var done = waiters;
    waiters = [];
    done.forEach(function (resolve) { resolve(); });
  }

  // IndexedDB's own generation and Data.db, read past IDBFS (its database is the mount point).
  function readStored(done) {
    var open = indexedDB.open(dataDir);
    open.onerror = function () { done(0, null); };
    open.onsuccess = function () {
      var db = open.result;
      var result = { generation: 0, data: null, settings: null };
      try {
        var tx = db.transaction("FILE_DATA", "readonly");
        var store = tx.objectStore("FILE_DATA");
        var g = store.get(generationFile);
        g.onsuccess = function () {
          var record = g.result;
          if (record && record.contents)
            result.generation = parseInt(new TextDecoder().decode(record.contents), 10) || 0;
          if (result.generation > generation) {
            var d = store.get(dataDir + "/Data.db");
            d.onsuccess = function () { result.data = d.result ? d.result.contents : null; };
            var s = store.get(settingsFile);
            s.onsuccess = function () { result.settings = s.result ? s.result.contents : null; };
          }
        };
        tx.oncomplete = function () {
          db.close();
          done(result.generation, result.data, result.settings);
        };
        tx.onerror = function () { db.close(); done(0, null); };
      } catch (e) {
        db.close();
        done(0, null);
      }
    };
  }

  function readSettings() {
    try { return FS.readFile(settingsFile); } catch (e) { return null; }
  }

  function mergeSettings(theirs) {
    FS.writeFile("/tmp/their-settings", theirs);
    FS.writeFile("/tmp/base-settings", settingsBase || new Uint8Array(0));
    writingOwn = true;  // stored by this very write-back
    try {
      var taken = ccall("quennet_merge_settings", "number", ["string", "string"],
                        ["/tmp/their-settings", settingsBase ? "/tmp/base-settings" : ""]);
      console.log("quennet: another tab stored newer settings; " +
                  (taken ? "those this tab did not change are kept" : "they could not be read"));
    } finally {
      writingOwn = false;
      FS.unlink("/tmp/their-settings");
      FS.unlink("/tmp/base-settings");
    }
  }

  function writeGeneration(value) {
    writingOwn = true;
    try { FS.writeFile(generationFile, String(value)); } finally { writingOwn = false; }
  }

  function writeBack() {
    timer = null;
    if (!persist || stopped) return settle();
    if (syncing) { again = true; return; }
    syncing = true;
    readStored(function (stored, theirs, theirSettings) {
      if (stored > generation && theirs) {
        FS.writeFile("/tmp/their-Data.db", theirs);
        var raised = ccall("quennet_merge_stars", "number", ["string"], ["/tmp/their-Data.db"]);
        FS.unlink("/tmp/their-Data.db");
        console.log("quennet: another tab stored newer progress; its stars are kept (" + raised + " raised here)");
      }
      if (stored > generation && theirSettings) mergeSettings(theirSettings);
      generation = Math.max(generation, stored) + 1;
      writeGeneration(generation);
      var storing = readSettings();
      FS.syncfs(false, function (err) {
        syncing = false;
        if (!err) settingsBase = storing;
        if (err && !failedOnce) {
          failedOnce = true;
          var full = err && (err.name === "QuotaExceededError" || /quota/i.test(String(err)));
          problem(full ? "full" : "refused", "progress could not be written to IndexedDB: " + err);
        }
        Module.writeBacks = (Module.writeBacks || 0) + 1;
        if (!err && Module.onStarsStored && ccall("quennet_star_total", "number", [], []) > 0)
          Module.onStarsStored();
        if (again) { again = false; writeBack(); } else settle();
      });
    });
  }

  function scheduleWriteBack() {
    if (persist && !stopped && timer === null) timer = setTimeout(writeBack, 0);
  }

  // Every way a file under /data changes passes one of these.
  var writingOwn = false;
  function inData(path) {
    return typeof path === "string" && path.indexOf(dataDir + "/") === 0;
  }
  function watch(name, pathOf) {
    var original = FS[name];
    FS[name] = function () {
      var result = original.apply(this, arguments);
      if (!writingOwn && inData(pathOf.apply(null, arguments))) scheduleWriteBack();
      return result;
    };
  }
  function streamPath(fd) {
    var stream = FS.getStream(fd);
    return stream ? stream.path : "";
  }

  // The page and the tests wait for the files to be in IndexedDB with this.
  Module.whenStored = function () {
    return new Promise(function (resolve) { waiters.push(resolve); settle(); });
  };
  Module.isPersistent = function () { return persist; };
  // Another tab takes over: the game stops, its last changes are stored, then it writes no more.
  Module.stopAndStore = function () {
    ccall("quennet_stop", null, [], []);
    if (timer !== null) clearTimeout(timer);
    writeBack();
    return Module.whenStored().then(function () { stopped = true; });
  };

  FS.mkdir(dataDir);
  if (typeof indexedDB === "undefined" || !indexedDB) {
    problem("missing", "no IndexedDB here; progress is kept only while this page is open");
    return;
  }
  FS.mount(IDBFS, {}, dataDir);
  addRunDependency("quennet-data");
  var answered = false;
  // An IndexedDB that never answers (a stuck browser profile) must not keep the game away.
  var giveUp = setTimeout(function () {
    if (answered) return;
    answered = true;
    FS.unmount(dataDir);
    problem("missing", "IndexedDB did not answer; progress is kept only while this page is open");
    removeRunDependency("quennet-data");
  }, OPEN_TIMEOUT_MS);
  FS.syncfs(true, function (err) {
    if (answered) return;  // too late: the game already plays from memory
    answered = true;
    clearTimeout(giveUp);
    if (err) {
      // IndexedDB refused (private windows): play on with the files in memory.
      FS.unmount(dataDir);
      problem("missing", "IndexedDB cannot be opened; progress is kept only while this page is open");
    } else {
      persist = true;
      try { generation = parseInt(FS.readFile(generationFile, { encoding: "utf8" }), 10) || 0; } catch (e) { generation = 0; }
      settingsBase = readSettings();
      watch("write", function (stream) { return stream && stream.path; });
      watch("rename", function (from, to) { return inData(from) ? from : to; });
      watch("unlink", function (path) { return path; });
      watch("truncate", function (path) { return path; });
      watch("ftruncate", function (fd) { return streamPath(fd); });
      var now = function () { if (timer !== null) clearTimeout(timer); writeBack(); };
      document.addEventListener("visibilitychange", function () {
        if (document.visibilityState === "hidden") now();
      });
      window.addEventListener("pagehide", now);
    }
    removeRunDependency("quennet-data");
  });
});
