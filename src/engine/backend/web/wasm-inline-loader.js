// A fragment of shell.html's Module object for the single-file pages, put in by
// src/shell/web/CMakeLists.txt. Their code is in the page, gzip-compressed and in base64
// (src/shell/web/single-file.js wrote it): it is unpacked by the browser's own
// decompressor and compiled while it streams.
,
    instantiateWasm: function (imports, done) {
      function refuse(error) {
        console.error('roadfill: could not start the game: ' + error);
        fail('The game could not start in this browser.');
      }
      if (typeof DecompressionStream !== 'function' || typeof Blob.prototype.stream !== 'function') {
        refuse('this browser has no DecompressionStream');
        return {};
      }
      try {
        var text = atob(document.getElementById('roadfill-code').textContent);
        var packed = new Uint8Array(text.length);
        for (var i = 0; i < text.length; ++i) packed[i] = text.charCodeAt(i);
        var code = new Response(new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip')),
                                { headers: { 'Content-Type': 'application/wasm' } });
        var compiled = WebAssembly.instantiateStreaming
          ? WebAssembly.instantiateStreaming(code, imports)
          : code.arrayBuffer().then(function (bytes) { return WebAssembly.instantiate(bytes, imports); });
        prepareWebGL();
        compiled.then(function (result) {
          showProgress('code', 1, 1);
          done(result.instance, result.module);
        }, refuse);
      } catch (error) {
        refuse(error);
      }
      return {};
    }
