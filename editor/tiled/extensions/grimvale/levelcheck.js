// The game's own checks where the designer works: levelcheck (built with the game) runs over the
// level as saved, and what it finds goes to Tiled's Issues view, errors for what the game refuses
// or cannot play, warnings for what to look at, each naming the thing; activating an issue
// selects the thing on the map.

var grimvale = grimvale || {};

(function () {
    "use strict";

    // levelcheck's findings on the file, or null when it cannot run (said as a warning).
    function runLevelCheck(fileName, config) {
        if (!config.levelcheck || !File.exists(config.levelcheck)) {
            tiled.warn("Grimvale: levelcheck is not built (" + config.levelcheck + "); the level was not checked",
                       null);
            return null;
        }
        const process = new Process();
        process.workingDirectory = FileInfo.path(config.levelcheck);
        const options = ["--json", "--definitions", config.definitions, fileName];
        const status = process.exec(config.levelcheck, options, false);
        const output = process.readStdOut();
        try {
            return JSON.parse(output);
        } catch (error) {
            tiled.warn("Grimvale: levelcheck ended with status " + status + " and no report: " + process.readStdErr(),
                       null);
            return null;
        }
    }

    function gamePosition(thing) {
        return thing.positionX !== undefined ? " at (" + thing.positionX + ", " + thing.positionY + ")" : "";
    }

    // "spawn", "checkpoint 2", "rock01", ... and where the file puts it.
    function nameOf(object, element) {
        const tile = object.tile;
        let name = object.name;
        if (!name && tile)
            name = tile.type === "object" || tile.type === "" ? FileInfo.baseName(tile.imageFileName) : tile.type;
        if (!name)
            name = "object " + object.id;
        return name + gamePosition(element || {});
    }

    // The open map saved as fileName (the map a format writes is not always the one on screen).
    function openMap(fileName) {
        for (const asset of tiled.openAssets)
            if (asset.isTileMap && asset.fileName === fileName)
                return asset;
        return null;
    }

    function findObject(map, id) {
        const search = layer => {
            if (layer.isObjectLayer)
                return layer.objects.find(object => object.id === id) || null;
            if (layer.isGroupLayer)
                for (let i = 0; i < layer.layerCount; ++i) {
                    const found = search(layer.layerAt(i));
                    if (found)
                        return found;
                }
            return null;
        };
        for (let i = 0; i < map.layerCount; ++i) {
            const found = search(map.layerAt(i));
            if (found)
                return found;
        }
        return null;
    }

    // Selects the thing and brings it into view, if its map is still open.
    function selector(fileName, id) {
        return function () {
            const map = openMap(fileName);
            const object = map ? findObject(map, id) : null;
            if (!object)
                return;
            if (tiled.activeAsset !== map)
                tiled.activeAsset = map;
            map.selectedObjects = [object];
            const view = tiled.mapEditor && tiled.mapEditor.currentMapView;
            if (view && typeof view.centerOn === "function")
                view.centerOn(object.x + object.width / 2, object.y - object.height / 2);
        };
    }

    // `"objects" element 12` in a message, as the thing it names.
    function namingThings(message, written) {
        return message.replace(/"(\w+)" element (\d+)/g, (text, array, index) => {
            const thing = written.sources[array] && written.sources[array][Number(index)];
            return thing ? array + " " + index + " (" + nameOf(thing.object, written.level[array][Number(index)]) + ")"
                         : text;
        });
    }

    function say(report, finding, written, fileName) {
        const things = finding.array !== undefined ? written.sources[finding.array] : undefined;
        const thing = things ? things[finding.index] : undefined;
        if (!thing) {
            report(FileInfo.fileName(fileName) + ": " + namingThings(finding.message, written), null);
            return;
        }
        const element = written.level[finding.array][finding.index];
        const where = finding.array + " " + finding.index + ", " + nameOf(thing.object, element) + " on " +
                      thing.layer.name;
        report(where + ": " + namingThings(finding.message, written), selector(fileName, thing.object.id));
    }

    // Checks the file just written; written is what the writer made of the map.
    function check(fileName, written, config) {
        const result = runLevelCheck(fileName, config);
        if (!result)
            return;
        let count = 0;
        for (const file of result.files) {
            for (const problem of file.problems) {
                say((text, activated) => tiled.error(text, activated), problem, written, fileName);
                ++count;
            }
            for (const warning of file.warnings) {
                say((text, activated) => tiled.warn(text, activated), warning, written, fileName);
                ++count;
            }
        }
        tiled.log("Grimvale: " + FileInfo.fileName(fileName) + " checked: " +
                  (count === 0 ? "nothing to fix" : count + " finding" + (count === 1 ? "" : "s") + " in Issues"));
    }

    grimvale.levelCheck = { check: check };
})();
