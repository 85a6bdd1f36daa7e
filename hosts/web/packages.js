// SPDX-License-Identifier: GPL-3.0-or-later
// Runs inside quennet.js. The levels' files are not in quennet.data (which the title waits
// for) but in packages of their own, listed in packages.json (scripts/web/pack-levels.js):
// "play" (what every level shares) and "level-N". The game asks for a level's packages before
// it opens the level (quennet_page_level_files in main.cpp); they are fetched then, unless
// the background fetch after the title (Module.prefetchLevels) already brought them.
/* global Module, FS, ccall */
(function () {
  var listing = null;  // promise of packages.json's contents
  var loading = {};    // package name -> promise; dropped when it fails, so a new tap tries again
  var here = {};       // package name -> true once its files are in /assets
  var asked = 0;       // fetches a level tap waits for: the background ones wait meanwhile

  function readListing() {
    if (!listing) {
      listing = fetch("packages.json", { credentials: "same-origin" }).then(function (r) {
        if (!r.ok) throw new Error("packages.json: HTTP " + r.status);
        return r.json();
      });
      listing.catch(function () { listing = null; });
    }
    return listing;
  }

  function load(name) {
    if (here[name]) return Promise.resolve();
    if (loading[name]) return loading[name];
    var done = readListing().then(function (list) {
      var pack = list.packages[name];
      if (!pack) throw new Error("packages.json lists no " + name);
      return fetch(pack.file, { credentials: "same-origin" }).then(function (r) {
        if (!r.ok) throw new Error(pack.file + ": HTTP " + r.status);
        return r.arrayBuffer();
      }).then(function (buffer) {
        if (buffer.byteLength !== pack.size)
          throw new Error(pack.file + ": " + buffer.byteLength + " of " + pack.size + " bytes");
        var bytes = new Uint8Array(buffer);
        pack.files.forEach(function (f) { FS.writeFile("/assets/" + f[0], bytes.subarray(f[1], f[2])); });
        here[name] = true;
        delete loading[name];
      });
    });
    loading[name] = done;
    done.catch(function () { delete loading[name]; });
    return done;
  }

  function packagesOf(level) { return ["play", "level-" + level]; }

  // 1 when the level's files are here; else 0, and the game hears later through
  // quennet_level_files(level, ok). A failure is one line in the log; the game stays put.
  Module.levelFiles = function (level) {
    var names = packagesOf(level);
    if (names.every(function (n) { return here[n]; })) return 1;
    ++asked;
    Promise.all(names.map(load)).then(function () { return 1; }, function (e) {
      console.log("quennet: level " + level + "'s files could not be loaded (" + (e && e.message) +
                  "); level select stays");
      return 0;
    }).then(function (ok) {
      --asked;
      ccall("quennet_level_files", null, ["number", "number"], [level, ok]);
    });
    return 0;
  };
  Module.levelFilesHere = function (level) {
    return packagesOf(level).every(function (n) { return here[n]; });
  };

  // Every level's packages in turn, behind any a tap asked for; the page calls this once the
  // title shows. It stops at the first failure (the line is down; a tap tries again).
  Module.prefetchLevels = function () {
    readListing().then(function (list) { fetchInTurn(Object.keys(list.packages)); }, function () {});
  };
  function fetchInTurn(names) {
    var next = function () {
      while (names.length && here[names[0]]) names.shift();
      if (!names.length) return;
      if (asked > 0) {
        setTimeout(next, 250);
        return;
      }
      load(names[0]).then(next, function () {});
    };
    next();
  }
})();
