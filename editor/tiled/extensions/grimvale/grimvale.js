// Grimvale levels in Tiled: opens and saves the game's level files (*.lvl) and checks them with
// the game's levelcheck on saving. The other files of this folder hold the parts: placement.js
// (coordinates), levelfile.js (the file as a map and back), levelcheck.js (the checks). The build
// writes paths.json beside them, naming the palette, the definitions and levelcheck.

var grimvale = grimvale || {};

tiled.registerMapFormat("grimvale", {
    name: "Grimvale level (*.lvl)",
    extension: "lvl",

    read: function (fileName) {
        const map = grimvale.levelFile.read(fileName);
        return map;
    },

    write: function (map, fileName) {
        let written;
        try {
            written = grimvale.levelFile.write(map, fileName);
        } catch (error) {
            return "Grimvale: " + error.message;
        }
        let config = null;
        try {
            config = grimvale.levelFile.readConfig();
        } catch (error) {
            tiled.warn("Grimvale: " + error.message + "; the level was saved but not checked", null);
        }
        if (config)
            grimvale.levelCheck.check(fileName, written, config);
        return undefined;
    },
});
