// The page's part of the web build: turns the address's options into the game's command line
// (?seed=7&autoplay=1&trace=1&lang=zh&speed=8), reports the browser's language, starts the sound
// on the first touch (browsers allow it only then), and offers window.vantrell to scripts and
// tests: status() and trace().
(function () {
  "use strict";
  var params = new URLSearchParams(window.location.search);
  var args = [];
  function flag(name, cli) { if (params.get(name) === "1" || params.get(name) === "true") args.push(cli); }
  function value(name, cli) { if (params.has(name) && params.get(name) !== "") args.push(cli, params.get(name)); }
  value("seed", "--seed");
  value("duration", "--duration");
  value("native", "--native");
  flag("autoplay", "--autoplay");
  flag("dev", "--dev");
  flag("verbose", "--verbose");
  var tracing = params.get("trace") === "1";
  if (tracing) args.push("--trace", "/trace.jsonl", "--trace-flush");
  // The device language, as a phone's native part would report it.
  var lang = params.get("lang") || (navigator.language || "en").split("-")[0].toLowerCase();
  args.push("--lang", lang);
  // Fast-forward for tests and demos: this many fixed frames per paint instead of real time.
  value("speed", "--frames-per-paint");

  var message = document.getElementById("message");
  var api = {
    failed: "",
    shares: [],
    // Once the game runs its frames.
    ready: function () { return !!(window.Module && Module.vantrellApp); },
    status: function () {
      if (!api.ready()) return {frames: 0, ended: false, ready: false, failed: api.failed};
      var s = JSON.parse(Module.UTF8ToString(Module._vantrell_status(Module.vantrellApp)));
      s.ready = true;
      s.audio = Module.vantrellAudio ? Module.vantrellAudio.state() : "none";
      return s;
    },
    // Where a button ("Panel/ButtonName") shows, in page points, or null when it is not shown.
    buttonPoint: function (path) {
      if (!api.ready()) return null;
      var size = Module.lengthBytesUTF8(path) + 1, text = Module._malloc(size);
      Module.stringToUTF8(path, text, size);
      var at = Module.UTF8ToString(Module._vantrell_page_point(Module.vantrellApp, text));
      Module._free(text);
      if (!at) return null;
      var r = document.getElementById("canvas").getBoundingClientRect(), xy = at.split(",").map(Number);
      return {x: r.left + xy[0], y: r.top + xy[1]};
    },
    trace: function () {
      if (!tracing || !api.ready()) return "";
      try { return Module.FS.readFile("/trace.jsonl", {encoding: "utf8"}); } catch (e) { return ""; }
    },
  };
  window.vantrell = api;

  function startSound() { if (Module.vantrellAudio) Module.vantrellAudio.start(); }
  // The events browsers count as the player's own gesture.
  ["pointerdown", "pointerup", "touchend", "mousedown", "keydown", "click"].forEach(function (type) {
    window.addEventListener(type, startSound, {capture: true, passive: true});
  });

  window.Module = {
    arguments: args,
    canvas: document.getElementById("canvas"),
    print: function (line) { console.log(line); },
    printErr: function (line) { console.warn(line); },
    onShare: function (data) { api.shares.push(data); },
    onRuntimeInitialized: function () {
      message.style.display = "none";
    },
    onAbort: function (what) {
      api.failed = String(what);
      message.style.display = "block";
      message.textContent = "The game stopped: " + what;
    },
  };
  var script = document.createElement("script");
  script.src = "vantrell.js";
  script.onerror = function () { message.textContent = "The game could not be loaded."; };
  document.body.appendChild(script);
})();
