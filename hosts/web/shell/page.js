// SPDX-License-Identifier: GPL-3.0-or-later
// The page around the game: the canvas's fit, the loading bar, a plain message instead of a
// blank page when the browser lacks something or a file fails, sound after the first touch,
// one playing tab per browser, the full-screen button, the turn-me picture, the storage
// notice, the grown-up gate before sharing and settings, and the service worker for offline
// play.
(function () {
  "use strict";
  var loading = document.getElementById("loading");
  var fill = document.getElementById("loading-fill");
  var percent = document.getElementById("loading-percent");
  var message = document.getElementById("message");
  var canvas = document.getElementById("canvas");
  var fullscreen = document.getElementById("fullscreen");
  var turn = document.getElementById("turn");
  var notice = document.getElementById("notice");
  var elsewhere = document.getElementById("elsewhere");
  var safeArea = document.getElementById("safe-area");
  var failed = false;
  var failedWith = "";  // the English of the message shown, redrawn in the page's language

  function fail(text) {
    if (failed) return;
    failed = true;
    failedWith = text;
    loading.hidden = true;
    message.textContent = pageWord(text);
    message.hidden = false;
    document.body.dataset.state = "failed";
    wordsFromSite();
  }

  function progress(fraction) {
    var p = Math.max(0, Math.min(100, Math.floor(fraction * 100)));
    fill.style.width = p + "%";
    percent.textContent = p + "%";
    loading.setAttribute("aria-valuenow", String(p));
  }

  if (typeof WebAssembly !== "object") {
    fail("This browser cannot run the game (it has no WebAssembly). Please try a newer browser.");
    return;
  }

  // The fit ------------------------------------------------------------------------------
  // The largest 4:3 box inside the visible viewport less the safe-area insets, centred; the
  // canvas gets the device pixels under it (fewer for the software renderer, which redraws
  // every pixel on the CPU). The game reads the result each frame (Module.fit) and redraws
  // at once when its generation changes.
  var SOFTWARE_PIXELS = 1280 * 960;
  var BAR_FOR_BUTTON = 44;  // CSS px: a bar this wide holds the full-screen button
  var rendererKind = "";
  var fit = { width: 0, height: 0, generation: 0, css: "" };
  var playing = false;
  var overAllowed = true;  // the full-screen button over the picture: only before the first tap

  function insets() {
    var s = getComputedStyle(safeArea);
    return {
      top: parseFloat(s.paddingTop) || 0, right: parseFloat(s.paddingRight) || 0,
      bottom: parseFloat(s.paddingBottom) || 0, left: parseFloat(s.paddingLeft) || 0
    };
  }

  function refit() {
    var vv = window.visualViewport;
    var vw = vv ? vv.width : window.innerWidth;
    var vh = vv ? vv.height : window.innerHeight;
    var inset = insets();
    var x0 = (vv ? vv.offsetLeft : 0) + inset.left;
    var y0 = (vv ? vv.offsetTop : 0) + inset.top;
    var aw = Math.max(4, vw - inset.left - inset.right);
    var ah = Math.max(3, vh - inset.top - inset.bottom);
    var dpr = window.devicePixelRatio || 1;
    var pw = Math.max(4, Math.floor(aw * dpr));
    var ph = Math.max(3, Math.floor(ah * dpr));
    var w, h;
    if (pw * 3 <= ph * 4) {
      w = pw;
      h = Math.max(1, Math.round((pw * 3) / 4));
    } else {
      h = ph;
      w = Math.max(1, Math.round((ph * 4) / 3));
    }
    // On whole device pixels, so the frame is shown pixel for pixel.
    var box = {
      left: x0 + Math.round((aw * dpr - w) / 2) / dpr,
      top: y0 + Math.round((ah * dpr - h) / 2) / dpr,
      width: w / dpr,
      height: h / dpr
    };
    if (rendererKind === "software" && w * h > SOFTWARE_PIXELS) {
      var k = Math.sqrt(SOFTWARE_PIXELS / (w * h));
      w = Math.max(1, Math.floor(w * k));
      h = Math.max(1, Math.floor(h * k));
    }
    var css = [box.left, box.top, box.width, box.height].join(" ");
    if (css !== fit.css) {
      canvas.style.left = box.left + "px";
      canvas.style.top = box.top + "px";
      canvas.style.width = box.width + "px";
      canvas.style.height = box.height + "px";
    }
    if (css !== fit.css || w !== fit.width || h !== fit.height)
      fit = { width: w, height: h, generation: fit.generation + 1, css: css };
    placeChrome(box, { left: x0, top: y0, width: aw, height: ah });
  }

  // The page's own pieces go into the bars beside the picture, never over a game button.
  function placeChrome(box, area) {
    var right = area.left + area.width - (box.left + box.width);
    var top = box.top - area.top;
    var bottom = area.top + area.height - (box.top + box.height);
    var place = null;
    if (right >= BAR_FOR_BUTTON) place = { left: box.left + box.width + (right - 36) / 2, top: area.top + 6 };
    else if (top >= BAR_FOR_BUTTON) place = { left: area.left + area.width - 42, top: area.top + (top - 36) / 2 };
    fullscreen.dataset.place = place ? "bar" : "over";
    fullscreen.classList.toggle("gone", !place && !overAllowed);
    if (place) {
      fullscreen.style.left = place.left + "px";
      fullscreen.style.top = place.top + "px";
      fullscreen.style.right = "auto";
    } else {
      fullscreen.style.left = "auto";
      fullscreen.style.top = (box.top + 6) + "px";
      fullscreen.style.right = (area.left + area.width - box.left - box.width + 6) + "px";
    }
    // A portrait phone: the picture asks to be turned, in the larger free bar.
    var portrait = area.height > area.width * 1.1;
    var room = Math.max(top, bottom);
    turn.hidden = !portrait || room < 56;
    if (!turn.hidden) {
      var size = Math.min(room - 16, area.width * 0.4, 160);
      turn.style.width = turn.style.height = size + "px";
      turn.style.left = (area.left + (area.width - size) / 2) + "px";
      turn.style.top = (top >= bottom ? area.top + (top - size) / 2
                                       : box.top + box.height + (bottom - size) / 2) + "px";
    }
    if (notice.hidden === false) placeNotice(box, area);
  }

  function placeNotice(box, area) {
    var bottom = area.top + area.height - (box.top + box.height);
    // In the bottom bar where there is one, else over the picture's top edge, small.
    notice.style.top = (bottom >= 40 ? box.top + box.height + 6 : box.top + 4) + "px";
    notice.style.left = (box.left + 8) + "px";
    notice.style.maxWidth = Math.max(160, box.width - 16) + "px";
  }

  var lastRatio = 0;
  function watchDensity() {
    // A density change (a zoom, another screen) fires only on a query for the old one.
    var ratio = window.devicePixelRatio || 1;
    if (ratio === lastRatio || !window.matchMedia) return;
    lastRatio = ratio;
    var query = window.matchMedia("(resolution: " + ratio + "dppx)");
    var once = function () {
      if (query.removeEventListener) query.removeEventListener("change", once);
      refit();
      watchDensity();
    };
    if (query.addEventListener) query.addEventListener("change", once);
  }
  ["resize", "orientationchange"].forEach(function (n) { window.addEventListener(n, refit); });
  document.addEventListener("fullscreenchange", refit);
  if (window.visualViewport) {
    window.visualViewport.addEventListener("resize", refit);
    window.visualViewport.addEventListener("scroll", refit);
  }
  watchDensity();
  refit();
  // Read by the game each frame; a density change that no event told of (not every browser
  // fires the media query's) is caught here.
  var fittedRatio = window.devicePixelRatio || 1;
  window.quennetFit = function () {
    var ratio = window.devicePixelRatio || 1;
    if (ratio !== fittedRatio) {
      fittedRatio = ratio;
      refit();
      watchDensity();
    }
    return { width: fit.width, height: fit.height, generation: fit.generation };
  };

  // Sound --------------------------------------------------------------------------------
  // Browsers start an AudioContext suspended until a user activation (pointerup, touchend,
  // click, keydown; touchstart is none). Every context is resumed on each such event until
  // it runs, so a first touch that comes too early, or a context made later, still sounds.
  var audioContexts = [];
  ["AudioContext", "webkitAudioContext"].forEach(function (name) {
    var Original = window[name];
    if (typeof Original !== "function") return;
    var Kept = function (options) {
      var context = options === undefined ? new Original() : new Original(options);
      audioContexts.push(context);
      return context;
    };
    Kept.prototype = Original.prototype;
    window[name] = Kept;
  });
  function resumeAudio() {
    audioContexts.forEach(function (context) {
      if (context.state !== "running" && context.state !== "closed")
        context.resume().catch(function () {});
    });
  }
  ["pointerup", "touchend", "click", "keydown", "mousedown"].forEach(function (name) {
    document.addEventListener(name, resumeAudio, true);
  });
  window.quennetAudioStates = function () {
    return audioContexts.map(function (c) { return c.state; });
  };

  // Telling the grown-up -----------------------------------------------------------------
  var noticeTimer = null;
  var noticeWith = "";
  function showNotice(text) {
    noticeWith = text;
    notice.textContent = pageWord(text);
    notice.hidden = false;
    document.body.dataset.storage = "memory";
    refit();
    if (noticeTimer !== null) clearTimeout(noticeTimer);
    noticeTimer = setTimeout(function () { notice.hidden = true; }, 15000);
  }
  var askedPersist = false;
  function askPersist() {
    // After the first star: worth keeping now. The browser may say no; the game plays on.
    if (window.Module) window.Module.onStarsStored = null;  // once is enough
    if (askedPersist || !navigator.storage || !navigator.storage.persist) return;
    askedPersist = true;
    navigator.storage.persist().then(function (granted) {
      window.quennetPersisted = granted;
    }).catch(function () {});
  }

  // The bar counts every byte the title waits for: the wasm (fetched here, so its bytes can
  // be counted, and still compiled while it streams) and the data package (whose loader
  // reports its own). Until both sizes are known it waits at 0.
  var bytes = { wasm: [0, 0], data: [0, 0] };
  var dataPackages = {};  // done bytes by package size
  function counted(which, done, total) {
    bytes[which] = [done, total];
    if (bytes.wasm[1] > 0 && bytes.data[1] > 0)
      progress((bytes.wasm[0] + bytes.data[0]) / (bytes.wasm[1] + bytes.data[1]));
  }
  // A host that compresses it sends fewer bytes than the stream yields: the build writes the
  // wasm's own size into the page (scripts/web/stamp-site.js), and the bar counts those.
  var wasmSize = Number((document.querySelector('meta[name="quennet-wasm-size"]') || {}).content) || 0;
  function countedResponse(response) {
    var encoded = (response.headers.get("Content-Encoding") || "identity") !== "identity";
    var total = encoded ? wasmSize : Number(response.headers.get("Content-Length")) || 0;
    if (!response.body || !total) {
      counted("wasm", 1, 1);
      return response;
    }
    var reader = response.body.getReader();
    var done = 0;
    var stream = new ReadableStream({
      pull: function (controller) {
        return reader.read().then(function (part) {
          if (part.done) return controller.close();
          done += part.value.length;
          counted("wasm", Math.min(done, total), total);
          controller.enqueue(part.value);
        });
      }
    });
    return new Response(stream, { headers: { "Content-Type": "application/wasm" } });
  }
  // Asked for as the page starts, beside the loader rather than after it (a round trip less
  // on a slow line).
  var wasmAnswer = null;
  function fetchWasm() {
    if (!wasmAnswer) wasmAnswer = fetch("quennet.wasm", { credentials: "same-origin" });
    return wasmAnswer;
  }
  function instantiateWasm(imports, receive) {
    var answer = fetchWasm().then(function (response) {
      if (!response.ok) throw new Error("quennet.wasm: " + response.status);
      return response;
    });
    var made = WebAssembly.instantiateStreaming
      ? answer.then(function (r) { return WebAssembly.instantiateStreaming(countedResponse(r), imports); })
      : answer.then(function (r) { return r.arrayBuffer(); }).then(function (b) {
        counted("wasm", b.byteLength, b.byteLength);
        return WebAssembly.instantiate(b, imports);
      });
    made.then(function (result) { receive(result.instance, result.module); }, function (e) {
      console.log("quennet: " + e);
      fail("A file of the game could not be loaded. Please check the connection and reload the page.");
    });
    return {};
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

  // The page's own words --------------------------------------------------------------------
  // In the game's language: the [words] of its texts file (assets/lang/<code>/texts.txt, the
  // one source of every word, read as the game reads it) from the game's files once its
  // package is there, else from the plain copy beside the packages (lang/texts-CODE.txt: the
  // other-tab screen and a failed load come before the game). Right to left where the
  // language is, in its own font once the game's files hold it. English, or a word the file
  // lacks, is the English word itself.
  var texts = { code: "en", words: {}, language: {} };
  var fontFace = null;
  function parseTexts(code, content) {
    var out = { code: code, words: {}, language: {} };
    var section = null;
    content.split("\n").forEach(function (line) {
      line = line.trim();
      if (!line || line.charAt(0) === "#") return;
      var head = /^\[(\w+)\]$/.exec(line);
      if (head) { section = head[1] === "words" || head[1] === "language" ? out[head[1]] : null; return; }
      var at = line.indexOf(" =");
      if (section && at > 0) section[line.slice(0, at).trim()] = line.slice(at + 2).trim();
    });
    return out;
  }
  function gameFile(path, encoding) {
    if (!window.Module || !Module.FS) return null;
    try {
      return Module.FS.readFile(path, encoding ? { encoding: encoding } : undefined);
    } catch (e) {
      return null;
    }
  }
  // The texts of the page's language from the game's files; false while they are not there.
  function wordsFromGame() {
    if (!language) return false;  // before the choice (a browser without WebAssembly)
    if (texts.code === language) return true;
    if (language === "en") {
      useTexts({ code: "en", words: {}, language: {} });
      return true;
    }
    var content = gameFile("/assets/lang/" + language + "/texts.txt", "utf8");
    if (content === null) return false;
    useTexts(parseTexts(language, content));
    return true;
  }
  function wordsFromSite() {
    if (wordsFromGame() || !language || typeof fetch !== "function") return;
    var code = language;
    fetch("lang/texts-" + code + ".txt", { credentials: "same-origin" }).then(function (response) {
      if (!response.ok) throw new Error(response.status);
      return response.text();
    }).then(function (content) {
      if (code === language && texts.code !== code) useTexts(parseTexts(code, content));
    }).catch(function () {});  // the English words stay
  }
  function pageWord(english) {
    wordsFromGame();
    return Object.prototype.hasOwnProperty.call(texts.words, english) ? texts.words[english] : english;
  }
  // The language's own font where the Latin ones lack its letters, from the game's files.
  function useFont() {
    var name = texts.language.font || "";
    var wanted = name && /^[\w.-]+$/.test(name) ? texts.code + "/" + name : "";
    if (fontFace && fontFace.key === wanted) return;
    if (fontFace) document.fonts.delete(fontFace);
    fontFace = null;
    document.documentElement.style.removeProperty("--lang-font");
    var bytes = wanted && window.FontFace ? gameFile("/assets/lang/" + wanted) : null;
    if (!bytes) return;
    try {
      fontFace = new FontFace("quennet-lang", bytes, { weight: "100 900" });
      fontFace.key = wanted;
      document.fonts.add(fontFace);
      fontFace.load().catch(function () {});
      document.documentElement.style.setProperty("--lang-font", '"quennet-lang", sans-serif');
    } catch (e) {
      console.log("quennet: the page keeps its own font: " + e);
    }
  }
  // Every word the page shows, by its element; a page element's English is its key.
  var WORDED = [
    ["elsewhere-text", "The game is open in another tab."],
    ["elsewhere-play", "Play here"],
    ["gate-title", "Ask a grown-up"],
    ["gate-offer-text", "Share the game's address:"],
    ["gate-copy", "Copy the address"],
    ["gate-mail", "Send by e-mail"]
  ];
  var LABELLED = [
    ["fullscreen", "Full screen", true],
    ["gate-address", "The game's address", false],
    ["gate-close", "Close", false]
  ];
  var TURNING = ["elsewhere", "message", "notice", "gate-title", "gate-question", "gate-note", "gate-offer-text",
                 "gate-copy", "gate-mail"];
  function useTexts(next) {
    texts = next;
    var html = document.documentElement;
    html.lang = texts.code;
    var direction = texts.language.direction === "rtl" ? "rtl" : "ltr";
    TURNING.forEach(function (id) { document.getElementById(id).dir = direction; });
    document.querySelector("#gate .lead").dir = direction;
    WORDED.forEach(function (w) { document.getElementById(w[0]).textContent = pageWord(w[1]); });
    LABELLED.forEach(function (w) {
      var element = document.getElementById(w[0]);
      element.setAttribute("aria-label", pageWord(w[1]));
      if (w[2]) element.title = pageWord(w[1]);
    });
    document.querySelector("#gate .lead").textContent = pageWord("To go on, type the answer:");
    document.querySelector('#gate [data-key="clear"]').textContent = pageWord("Clear");
    document.querySelector('#gate [data-key="close"]').textContent = pageWord("Close");
    if (failedWith) message.textContent = pageWord(failedWith);
    if (noticeWith) notice.textContent = pageWord(noticeWith);
    useFont();
    window.quennetPageLanguage = texts.code;
  }

  // Another language while the game runs (the settings' "Done"): its package into the game's
  // files, as the page loads one before the game (lang/lang-CODE.js), but with the data
  // fetched here so a failure is known; resolves once its files are there.
  var fetchingLanguage = {};
  function loadLanguage(code) {
    if (code === "en" || gameFile("/assets/lang/" + code + "/texts.txt", "utf8") !== null) return Promise.resolve();
    if (languages.indexOf(code) < 0) return Promise.reject(new Error("no language " + code));
    if (fetchingLanguage[code]) return fetchingLanguage[code];
    var data = "lang/lang-" + code + ".data";
    var fetched = fetch(data, { credentials: "same-origin" }).then(function (response) {
      if (!response.ok) throw new Error(data + ": " + response.status);
      return response.arrayBuffer();
    }).then(function (bytes) {
      return new Promise(function (resolve, reject) {
        // The package's loader asks for its data here before it would fetch it itself.
        var earlier = Module.getPreloadedPackage;
        Module.getPreloadedPackage = function (name, size) {
          if (name === data) return bytes;
          return earlier ? earlier(name, size) : null;
        };
        var script = document.createElement("script");
        var done = function (ok) {
          Module.getPreloadedPackage = earlier;
          script.remove();
          if (ok && gameFile("/assets/lang/" + code + "/texts.txt", "utf8") !== null) resolve();
          else reject(new Error("lang/lang-" + code + ".js"));
        };
        script.onload = function () { done(true); };
        script.onerror = function () { done(false); };
        script.src = "lang/lang-" + code + ".js";
        document.body.appendChild(script);
      });
    });
    fetchingLanguage[code] = fetched;
    var forget = function () { delete fetchingLanguage[code]; };
    fetched.then(forget, forget);
    return fetched;
  }
  // The browser loads its voices late; asking early has them ready for the first name.
  if (window.speechSynthesis) window.speechSynthesis.getVoices();

  // Starting -----------------------------------------------------------------------------
  function start() {
    document.body.dataset.state = "loading";
    loading.hidden = false;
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
      fit: window.quennetFit,
      onRenderer: function (kind) {
        rendererKind = kind;
        document.body.dataset.renderer = kind;
        refit();
      },
      instantiateWasm: instantiateWasm,
      // The file packager reports "Downloading data... (done/total)".
      // Another language adds its own package: both report here, told apart by their sizes,
      // and the bar counts them together once both have.
      setStatus: function (text) {
        var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || "");
        if (!m || !(Number(m[2]) > 0)) return;
        dataPackages[m[2]] = Math.min(Number(m[1]), Number(m[2]));
        var sizes = Object.keys(dataPackages);
        if (sizes.length < (language === "en" ? 1 : 2)) return;
        var done = 0, total = 0;
        sizes.forEach(function (size) { done += dataPackages[size]; total += Number(size); });
        counted("data", done, total);
      },
      onFirstFrame: function () {
        wordsFromGame();
        progress(1);
        loading.hidden = true;
        playing = true;
        document.body.dataset.state = "playing";
        window.quennetFirstFrameAt = performance.now();
        showFullscreenButton();
        registerWorker();
        prefetchLevels();
      },
      onStorageProblem: function (kind) {
        showNotice(kind === "full"
          ? "Progress cannot be saved: this browser's storage is full. Stars last while this page is open."
          : "Progress cannot be saved in this browser (a private window?). Stars last while this page is open.");
      },
      onStarsStored: askPersist,
      onAbort: function () { fail("The game stopped unexpectedly. Please reload the page."); },
      onShareRequest: function (method) { window.quennetShare(method); },
      // The settings' new language: its files first; the game switches once they are there
      // and says in its log when they could not be had (it keeps its language then).
      onFetchLanguage: function (code) {
        loadLanguage(code).then(function () { return 1; }, function () { return 0; }).then(function (ready) {
          Module.ccall("quennet_language_fetched", null, ["string", "number"], [code, ready]);
        });
      },
      // The game's language now: the page's words follow.
      onLanguage: function (code) {
        language = code;
        wordsFromGame();
      },
      onCloseGate: function () { window.quennetCloseGate(); }
    };
    // The language's package first: it adds its files before the game starts.
    if (language !== "en") {
      var pack = document.createElement("script");
      pack.src = "lang/lang-" + language + ".js";
      pack.async = false;
      pack.onerror = function () { console.log("quennet: no package for " + language); };
      document.body.appendChild(pack);
    }
    fetchWasm().catch(function () {});  // its failure is told by instantiateWasm
    var script = document.createElement("script");
    script.async = false;
    script.src = "quennet.js";
    script.onerror = function () {
      fail("The game could not be loaded. Please check the connection and reload the page.");
    };
    document.body.appendChild(script);
  }
  // A data or wasm download that fails ends in an abort or a rejected promise.
  window.addEventListener("unhandledrejection", function () {
    if (document.body.dataset.state === "loading")
      fail("A file of the game could not be loaded. Please check the connection and reload the page.");
  });

  // One playing tab ----------------------------------------------------------------------
  // Two tabs writing one IndexedDB would undo each other's stars. The tab holding the lock
  // plays; another shows a screen whose button asks the player to stop (it saves first) and
  // takes over. A tab that was taken over reloads to play again, reading what was saved.
  var LOCK = "quennet-player";
  var channel = typeof BroadcastChannel === "function" ? new BroadcastChannel("quennet") : null;
  var releaseLock = null;
  var started = false;

  function showElsewhere() {
    wordsFromSite();
    elsewhere.hidden = false;
    loading.hidden = true;
    document.body.dataset.state = "elsewhere";
  }

  function stopPlaying() {
    // Saved, then still: this tab writes nothing more.
    var done = function () {
      if (releaseLock) releaseLock();
      releaseLock = null;
    };
    if (window.Module && window.Module.stopAndStore) window.Module.stopAndStore().then(done, done);
    else done();
    playing = false;
    showElsewhere();
  }

  function holdLockAndStart(lock) {
    if (!lock) return lockBusy();
    elsewhere.hidden = true;
    if (started) {
      location.reload();
      return new Promise(function () {});
    }
    started = true;
    start();
    return new Promise(function (resolve) { releaseLock = resolve; });
  }

  if (channel) {
    channel.onmessage = function (event) {
      if (event.data === "take-over" && releaseLock) stopPlaying();
      else if (event.data === "anyone-playing" && releaseLock) channel.postMessage("playing");
    };
  }
  // Held, but perhaps only by this tab's own page before a reload, on its way out: a tab that
  // plays answers; without an answer the lock is waited for.
  var lockAsked = false;  // a request for the lock waits: one is enough
  function askForLock() {
    if (lockAsked) return;
    lockAsked = true;
    navigator.locks.request(LOCK, function (lock) {
      lockAsked = false;
      return holdLockAndStart(lock);
    });
  }
  function lockBusy() {
    if (!channel) return showElsewhere();
    var answered = false;
    var listen = function (event) {
      if (event.data !== "playing") return;
      answered = true;
      // A tab too busy to answer in time still says so later: this one says so too (and
      // starts by itself once that tab has gone, as it waits for the lock).
      if (!started && lockAsked) showElsewhere();
    };
    channel.addEventListener("message", listen);
    channel.postMessage("anyone-playing");
    setTimeout(function () {
      if (answered) {
        channel.removeEventListener("message", listen);
        showElsewhere();
      } else {
        document.body.dataset.state = "waiting";
        askForLock();
      }
    }, 400);
  }
  document.getElementById("elsewhere-play").addEventListener("click", function () {
    elsewhere.hidden = true;
    document.body.dataset.state = "waiting";
    if (channel) channel.postMessage("take-over");
    askForLock();
  });

  if (navigator.locks && navigator.locks.request) {
    navigator.locks.request(LOCK, { ifAvailable: true }, holdLockAndStart);
  } else {
    started = true;
    start();
  }

  // Full screen --------------------------------------------------------------------------
  // In a bar beside the picture where there is one; otherwise over the picture's corner
  // only until the first touch or a few seconds, before any screen with a button there.
  function showFullscreenButton() {
    if (!document.fullscreenEnabled) return;
    fullscreen.hidden = false;
    setTimeout(hideOverButton, 4000);
    canvas.addEventListener("pointerdown", hideOverButton, { once: true });
  }
  function hideOverButton() {
    overAllowed = false;
    fullscreen.classList.toggle("gone", fullscreen.dataset.place !== "bar");
  }
  fullscreen.addEventListener("click", function () {
    if (document.fullscreenElement) document.exitFullscreen();
    else document.documentElement.requestFullscreen().catch(function () {});
  });

  // Sharing (the title's two share buttons) and the title's grown-ups button wait behind the
  // grown-up gate: a times-table sum written in words, answered
  // with two digits on its keypad. A child who cannot read cannot answer it; random taps are
  // right once in a hundred answers; a wrong answer brings a new question. The desktop's gate
  // asks from the same table (hosts/desktop/GateQuestion.cpp). Past the gate, sharing opens the
  // browser's own sheet; without Web Share the gate offers the game's address to copy and an
  // e-mail link instead.
  var offer = document.getElementById("gate-offer");
  var address = document.getElementById("gate-address");
  var SHARE_TEXT = "A seek-and-find picture game for young children.";  // (in the page's language)
  function gameAddress() { return location.href.split("?")[0].split("#")[0]; }
  function offerWithoutShare() {
    gate.classList.add("offering");
    offer.hidden = false;
    address.value = gameAddress();
    document.getElementById("gate-copy").textContent = pageWord("Copy the address");
    document.getElementById("gate-mail").href = "mailto:?subject=" + encodeURIComponent("quennet") +
      "&body=" + encodeURIComponent(pageWord(SHARE_TEXT) + " " + gameAddress());
    setGateOpen(true);
  }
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
    wordsFromGame();
    question.textContent = pageWord("What is {1} times {2}?").replace("{1}", pageWord(WORDS[asked[0]]))
      .replace("{2}", pageWord(WORDS[asked[1]]));
    note.textContent = pageWord(wrong ? "Not that one. Here is a new question." : "Tap outside or press Escape to go back");
    note.classList.toggle("wrong", !!wrong);
    gate.dataset.asked = WORDS[asked[0]] + " times " + WORDS[asked[1]];
    showTyped();
  }
  // A longer word than "Close" is drawn smaller until it fits its key (laid out only when shown).
  function fitSideKeys() {
    Array.prototype.forEach.call(gate.querySelectorAll(".keypad .side"), function (key) {
      key.style.fontSize = "";
      var size = parseFloat(getComputedStyle(key).fontSize);
      while (key.scrollWidth > key.clientWidth && size > 10) key.style.fontSize = --size + "px";
    });
  }
  function setGateOpen(open) {
    gate.hidden = !open;
    if (open) fitSideKeys();
    if (window.Module && Module.ccall) Module.ccall("quennet_set_gate_open", null, ["number"], [open ? 1 : 0]);
  }
  function closeGate() {
    setGateOpen(false);
    gate.classList.remove("offering");
    offer.hidden = true;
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
    window.quennetShared = (window.quennetShared || 0) + 1;
    window.quennetSharedLast = method;
    if (typeof navigator.share !== "function") {
      offerWithoutShare();
      return;
    }
    navigator.share({ title: "quennet", text: pageWord(SHARE_TEXT), url: gameAddress() }).catch(function () {});
  }
  function press(key) {
    if (gate.hidden || !offer.hidden) return;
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
  document.getElementById("gate-copy").addEventListener("click", function (event) {
    event.stopPropagation();
    address.select();
    var copied = function () { document.getElementById("gate-copy").textContent = pageWord("Copied"); };
    if (navigator.clipboard && navigator.clipboard.writeText)
      navigator.clipboard.writeText(address.value).then(copied, function () { document.execCommand("copy"); copied(); });
    else { document.execCommand("copy"); copied(); }
  });
  // While the gate is open no key reaches the game behind it (caught before the game's own
  // listener on the window); Escape closes it, and so does the switch (Space or Enter let go)
  // once the scan behind has gone a whole lap.
  document.addEventListener("keydown", function (event) {
    if (gate.hidden) return;
    event.stopPropagation();
    if (event.key === "Escape") closeGate();
  }, true);
  document.addEventListener("keyup", function (event) {
    if (gate.hidden) return;
    event.stopPropagation();
    if ((event.key === " " || event.key === "Enter") &&
        Module.ccall("quennet_gate_switch", "number", [], []) === 1) closeGate();
  }, true);
  window.quennetCloseGate = closeGate;
  window.quennetShare = function (method) {
    // The title's grown-ups button: the same gate, then the settings screen.
    if (!gate.hidden) return;
    pendingShare = method;
    ask(false);
    setGateOpen(true);
  };

  // The levels' packages, fetched in the background once the title shows, so a tap on a level
  // seldom waits. Through the service worker once it controls the page (so they are kept for
  // offline play); not at all when the browser is asked to save data (a tap fetches one then).
  function prefetchLevels() {
    var connection = navigator.connection;
    if (connection && connection.saveData) return;
    var go = function () {
      if (go.done) return;
      go.done = true;
      if (window.Module && Module.prefetchLevels) Module.prefetchLevels();
    };
    if (!("serviceWorker" in navigator) || navigator.serviceWorker.controller) return go();
    navigator.serviceWorker.addEventListener("controllerchange", go);
    setTimeout(go, 10000);
  }

  // Offline after the first visit, and installable. Registered once the game runs, so its
  // downloads do not compete with the game's; it takes the files from the HTTP cache.
  var registered = false;
  function registerWorker() {
    if (registered || !("serviceWorker" in navigator)) return;
    registered = true;
    // An installed worker is asked for a new build at each start (a browser checks on its own
    // only now and then): it installs in the background and the next start runs it.
    navigator.serviceWorker.register("sw.js").then(function (registration) {
      if (registration.active) return registration.update();
    }).catch(function (e) {
      console.log("quennet: no offline copy: " + e);
    });
  }
})();
