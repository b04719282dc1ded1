// JavaScript that the browser build links into orvball.js (emcc --js-library).
mergeInto(LibraryManager.library, {
  // SDL's audio calls two of emscripten's own helpers from its inline JavaScript, which names no
  // dependencies; this function names them so that they are linked. WebGame calls it once.
  orvball_link_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  orvball_link_sdl_helpers: function () {},
});
