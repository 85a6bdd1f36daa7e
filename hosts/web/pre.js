// Runs inside quennet.js before the game starts. The writable directory /data lives in
// IndexedDB (IDBFS): it is loaded before main, and written back after every change to a file
// in it (coalesced into one write-back per burst of writes) and when the page is hidden.
// Without IndexedDB (a private window) the game plays with its progress kept in memory.
/* global Module, FS, IDBFS, ccall, addRunDependency, removeRunDependency */
Module.preRun = Module.preRun || [];
// The game's own view of its state (hosts/web/Probe.cpp), for tests and figures.
Module.probe = function (question) {
  return ccall("quennet_probe", "string", ["string"], [question]);
};
Module.preRun.push(function () {
  var dataDir = "/data";
  var persist = false;
  var syncing = false;
  var again = false;
  var timer = null;
  var waiters = [];
  var failedOnce = false;

  function settle() {
    if (syncing || timer !== null) return;
    var done = waiters;
    waiters = [];
    done.forEach(function (resolve) { resolve(); });
  }

  function writeBack() {
    timer = null;
    if (!persist) return settle();
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err && !failedOnce) {
        failedOnce = true;
        console.log("quennet: progress could not be written to IndexedDB: " + err);
      }
      Module.writeBacks = (Module.writeBacks || 0) + 1;
      if (again) { again = false; writeBack(); } else settle();
    });
  }

  function scheduleWriteBack() {
    if (persist && timer === null) timer = setTimeout(writeBack, 0);
  }

  // Every way a file under /data changes passes one of these.
  function inData(path) {
    return typeof path === "string" && path.indexOf(dataDir + "/") === 0;
  }
  function watch(name, pathOf) {
    var original = FS[name];
    FS[name] = function () {
      var result = original.apply(this, arguments);
      if (inData(pathOf.apply(null, arguments))) scheduleWriteBack();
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

  FS.mkdir(dataDir);
  if (typeof indexedDB === "undefined" || !indexedDB) {
    console.log("quennet: no IndexedDB here; progress is kept only while this page is open");
    return;
  }
  FS.mount(IDBFS, {}, dataDir);
  addRunDependency("quennet-data");
  FS.syncfs(true, function (err) {
    if (err) {
      // IndexedDB refused (private windows): play on with the files in memory.
      console.log("quennet: IndexedDB cannot be opened; progress is kept only while this page is open");
      FS.unmount(dataDir);
    } else {
      persist = true;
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
