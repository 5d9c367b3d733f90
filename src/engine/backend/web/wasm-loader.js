// A fragment of shell.html's Module object, put in by src/web/CMakeLists.txt.
// The page's code is fetched here, so the loading bar can follow it (the default loader
// reports nothing). Only the page with separate files has this; the single-file build
// carries its code inline.
,
    instantiateWasm: function (imports, done) {
      var url = document.querySelector('script[src$=".js"]').getAttribute('src').replace(/\.js$/, '.wasm');
      fetch(url).then(function (response) {
        if (!response.ok) throw new Error(url + ': ' + response.status);
        var total = +response.headers.get('Content-Length') || 0;
        var reader = response.body.getReader();
        var chunks = [], loaded = 0;
        function pump() {
          return reader.read().then(function (step) {
            if (step.done) return;
            chunks.push(step.value);
            loaded += step.value.length;
            showProgress('code', loaded, total);
            return pump();
          });
        }
        return pump().then(function () {
          var bytes = new Uint8Array(loaded), at = 0;
          chunks.forEach(function (chunk) { bytes.set(chunk, at); at += chunk.length; });
          var compiled = WebAssembly.instantiate(bytes, imports);
          prepareWebGL();
          return compiled;
        });
      }).then(function (result) {
        done(result.instance, result.module);
      }, function (error) {
        console.error('roadfill: could not load the game: ' + error);
        fail('The game could not load. Check the connection and reload.');
      });
      return {};
    }
