// The page around the game: the loading bar, a plain message instead of a blank page when
// the browser lacks something or a file fails, and the full-screen button.
(function () {
  "use strict";
  var loading = document.getElementById("loading");
  var fill = document.getElementById("loading-fill");
  var percent = document.getElementById("loading-percent");
  var message = document.getElementById("message");
  var canvas = document.getElementById("canvas");
  var fullscreen = document.getElementById("fullscreen");
  var failed = false;

  function fail(text) {
    if (failed) return;
    failed = true;
    loading.hidden = true;
    message.textContent = text;
    message.hidden = false;
    document.body.dataset.state = "failed";
  }

  function progress(fraction) {
    var p = Math.max(0, Math.min(100, Math.round(fraction * 100)));
    fill.style.width = p + "%";
    percent.textContent = p + "%";
    loading.setAttribute("aria-valuenow", String(p));
  }

  function hasWebGL() {
    try {
      var c = document.createElement("canvas");
      return !!(c.getContext("webgl") || c.getContext("experimental-webgl"));
    } catch (e) {
      return false;
    }
  }

  if (typeof WebAssembly !== "object") {
    fail("This browser cannot run the game (it has no WebAssembly). Please try a newer browser.");
    return;
  }
  if (!hasWebGL()) {
    fail("This browser cannot draw the game (WebGL is off or missing). Please try another browser.");
    return;
  }

  document.body.dataset.state = "loading";
  window.Module = {
    canvas: canvas,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.log(text); },
    // The file packager reports "Downloading data... (done/total)".
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || "");
      if (m && Number(m[2]) > 0) progress(Number(m[1]) / Number(m[2]));
    },
    onFirstFrame: function () {
      progress(1);
      loading.hidden = true;
      fullscreen.hidden = !document.fullscreenEnabled;
      document.body.dataset.state = "playing";
      window.quennetFirstFrameAt = performance.now();
    },
    onAbort: function () { fail("The game stopped unexpectedly. Please reload the page."); },
    onShareRequest: function (method) {
      if (window.quennetShare) window.quennetShare(method);
    }
  };

  fullscreen.addEventListener("click", function () {
    if (document.fullscreenElement) document.exitFullscreen();
    else document.documentElement.requestFullscreen().catch(function () {});
  });

  var script = document.createElement("script");
  script.src = "quennet.js";
  script.onerror = function () {
    fail("The game could not be loaded. Please check the connection and reload the page.");
  };
  document.body.appendChild(script);
  // A data or wasm download that fails ends in an abort or a rejected promise.
  window.addEventListener("unhandledrejection", function () {
    if (document.body.dataset.state === "loading")
      fail("A file of the game could not be loaded. Please check the connection and reload the page.");
  });
})();
