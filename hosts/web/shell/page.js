// The page around the game: the loading bar, a plain message instead of a blank page when
// the browser lacks something or a file fails, the full-screen button, the grown-up gate
// before sharing and settings, and the service worker that keeps the game for offline play.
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

  // The game's language: ?lang=CODE, else the grown-up's choice (the game keeps a copy here),
  // else the browser's own languages; only that language's package is loaded (site/lang/).
  var languages = ["en", "es", "fr", "de", "pt-BR", "it", "nl", "pl", "tr", "hi", "ar", "zh-Hans"];
  function matchLanguage(tag) {
    tag = String(tag || "").replace(/_/g, "-").toLowerCase();
    var primary = tag.split("-")[0];
    if (primary === "pt") return "pt-BR";
    if (primary === "zh") return /-(hant|tw|hk|mo)\b/.test(tag) ? "" : "zh-Hans";
    return languages.indexOf(primary) >= 0 ? primary : "";
  }
  function chooseLanguage() {
    var asked = new URLSearchParams(window.location.search).get("lang");
    if (asked && (languages.indexOf(asked) >= 0 || matchLanguage(asked))) {
      return languages.indexOf(asked) >= 0 ? asked : matchLanguage(asked);
    }
    var stored = null;
    try { stored = window.localStorage.getItem("quennet-language"); } catch (e) { stored = null; }
    if (stored && languages.indexOf(stored) >= 0) return stored;
    var wanted = navigator.languages || [navigator.language];
    for (var i = 0; i < wanted.length; i++) {
      var code = matchLanguage(wanted[i]);
      if (code) return code;
    }
    return "en";
  }
  var language = chooseLanguage();
  // The browser loads its voices late; asking early has them ready for the first name.
  if (window.speechSynthesis) window.speechSynthesis.getVoices();

  document.body.dataset.state = "loading";
  window.Module = {
    canvas: canvas,
    language: language,
    browserLanguages: (navigator.languages || [navigator.language]).join(","),
    // The language packages live in lang/ beside the game's own files.
    locateFile: function (path, prefix) {
      return (/^lang-[A-Za-z-]+\.data$/.test(path) ? prefix + "lang/" : prefix) + path;
    },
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
    onShareRequest: function (method) { window.quennetShare(method); }
  };

  fullscreen.addEventListener("click", function () {
    if (document.fullscreenElement) document.exitFullscreen();
    else document.documentElement.requestFullscreen().catch(function () {});
  });

  // Sharing (the title's two share buttons, only where the browser can share) and the title's
  // grown-ups button wait behind the grown-up gate: a times-table sum written in words, answered
  // with two digits on its keypad. A child who cannot read cannot answer it; random taps are
  // right once in a hundred answers; a wrong answer brings a new question. The desktop's gate
  // asks from the same table (hosts/desktop/GateQuestion.cpp).
  var gate = document.getElementById("gate");
  var question = document.getElementById("gate-question");
  var note = document.getElementById("gate-note");
  var digits = [document.getElementById("gate-digit-1"), document.getElementById("gate-digit-2")];
  var WORDS = ["", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"];
  var PAIRS = [];
  for (var a = 3; a <= 9; a++) {
    for (var b = 3; b <= 9; b++) if (a * b >= 10) PAIRS.push([a, b]);
  }
  var asked = null;
  var typed = "";
  var pendingShare = null;
  function randomIndex(n) {
    var word = new Uint32Array(1);
    crypto.getRandomValues(word);
    return word[0] % n;
  }
  function showTyped() {
    digits[0].textContent = typed.charAt(0);
    digits[1].textContent = typed.charAt(1);
  }
  function ask(wrong) {
    var next = PAIRS[randomIndex(PAIRS.length)];
    while (asked && next[0] === asked[0] && next[1] === asked[1]) next = PAIRS[randomIndex(PAIRS.length)];
    asked = next;
    typed = "";
    question.textContent = "What is " + WORDS[asked[0]] + " times " + WORDS[asked[1]] + "?";
    note.textContent = wrong ? "Not that one. Here is a new question." : "Tap outside or press Escape to go back";
    note.classList.toggle("wrong", !!wrong);
    gate.dataset.asked = WORDS[asked[0]] + " times " + WORDS[asked[1]];
    showTyped();
  }
  function closeGate() {
    gate.hidden = true;
    pendingShare = null;
    typed = "";
  }
  function passed() {
    var method = pendingShare;
    closeGate();
    if (method === "openSettings") {
      Module.ccall("quennet_open_settings", null, [], []);
      return;
    }
    navigator.share({
      title: "quennet",
      text: "A seek-and-find picture game for young children.",
      url: location.href.split("?")[0].split("#")[0]
    }).catch(function () {});
    window.quennetShared = (window.quennetShared || 0) + 1;
    window.quennetSharedLast = method;
  }
  function press(key) {
    if (gate.hidden) return;
    if (key === "close") { closeGate(); return; }
    if (key === "clear") { typed = ""; showTyped(); return; }
    typed += key;
    showTyped();
    if (typed.length < 2) return;
    if (Number(typed) === asked[0] * asked[1]) passed();
    else ask(true);
  }
  Array.prototype.forEach.call(gate.querySelectorAll("[data-key]"), function (button) {
    button.addEventListener("click", function (event) {
      event.stopPropagation();
      press(button.dataset.key);
    });
  });
  // A tap beside the panel closes the gate, as on the desktop.
  gate.addEventListener("click", function (event) {
    if (event.target === gate) closeGate();
  });
  document.getElementById("gate-close").addEventListener("click", closeGate);
  document.addEventListener("keydown", function (event) {
    if (!gate.hidden && event.key === "Escape") closeGate();
  });
  window.quennetShare = function (method) {
    // The title's grown-ups button: the same gate, then the settings screen.
    if (method !== "openSettings" && typeof navigator.share !== "function") return;
    if (!gate.hidden) return;
    pendingShare = method;
    ask(false);
    gate.hidden = false;
  };

  // Offline after the first visit, and installable. The browser itself checks the worker
  // for a new build when the page is opened.
  if ("serviceWorker" in navigator) {
    window.addEventListener("load", function () {
      navigator.serviceWorker.register("sw.js").catch(function (e) {
        console.log("quennet: no offline copy: " + e);
      });
    });
  }

  // The language's package first: it adds its files before the game starts.
  if (language !== "en") {
    var pack = document.createElement("script");
    pack.src = "lang/lang-" + language + ".js";
    pack.async = false;
    pack.onerror = function () { console.log("quennet: no package for " + language); };
    document.body.appendChild(pack);
  }
  var script = document.createElement("script");
  script.async = false;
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
