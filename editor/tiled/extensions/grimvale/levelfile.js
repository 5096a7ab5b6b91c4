// A Grimvale level file (.lvl, JSON) as a Tiled map, and back.
//
// The map, 80-pixel tiles, covers the level's bounds. Its layers, back to front:
//   - one object layer per depth and z-order of the level's objects ("z 0", "depth 20, z 200"),
//     the layer's properties "depth" and "zOrder" holding them and its parallax following the
//     depth, as the game's camera moves such objects;
//   - "enemies", where the enemies' pictures are drawn among the objects;
//   - "markers": the spawn point, finish points, checkpoints and way points;
// and at the very back, locked so that a click on the level does not pick it, "bounds": the level's
// bounds as a rectangle of type "bounds" (unlock the layer to move or resize it).
// Objects, enemies and markers are tile objects of the palette (the tilesets the build makes),
// which says through its tile properties what each tile is. Every field of the file has a place:
// positions, rotations, scales and flips in the tile object itself; the rest in custom
// properties: "id", "connectedEntityId", "physicsEnabled", "label", "order" (checkpoints and way
// points), "zOrder" and "depth" (over the layer's; a layer without "depth" takes it from its
// parallax factor), and any key the extension does not know, under its own name. The file's order
// of each kind of thing is the order of the Tiled object ids, so new things come last.

var grimvale = grimvale || {};

(function () {
    "use strict";

    const TILE = 80;
    const PALETTE_ORDER = ["solids", "hazards", "pickups", "devices", "scenery", "enemies", "markers"];
    const ENEMIES_LAYER = "enemies";
    const MARKERS_LAYER = "markers";
    const BOUNDS_LAYER = "bounds";
    const ENEMY_Z = 10; // where enemies' pictures sit among the objects' z-orders
    const BOUNDS_TYPE = "bounds";
    const BOUND_KEYS = ["leftBound", "bottomBound", "rightBound", "topBound"];

    // The keys each element of the file has a place for; others are kept as properties.
    const KNOWN = {
        spawnPoints: ["positionX", "positionY", "flipX"],
        finishPoints: ["id", "positionX", "positionY", "connectedEntityId"],
        checkPoints: ["id", "order", "positionX", "positionY", "flipX", "connectedEntityId"],
        wayPoints: ["order", "positionX", "positionY"],
        enemies: ["id", "enemyDefinitionId", "positionX", "positionY", "rotation", "scaleX", "scaleY", "flipX",
                  "flipY", "connectedEntityId"],
        objects: ["id", "objectDefinitionId", "physicsEnabled", "depth", "positionX", "positionY", "rotation",
                  "scaleX", "scaleY", "flipX", "flipY", "zOrder", "connectedEntityId", "label"],
    };
    const ROOT_KEYS = BOUND_KEYS.concat(Object.keys(KNOWN));
    // Properties the extension reads itself; every other property of a thing is written as a key.
    const MANAGED = ["id", "connectedEntityId", "physicsEnabled", "label", "order", "zOrder", "depth",
                     "objectDefinitionId", "enemyDefinitionId", "rotation", "scaleX", "scaleY", "flipX", "flipY",
                     "negativeScaleX", "negativeScaleY", "flipXAbsent", "marker", "imageOffsetX", "imageOffsetY"];
    const MAP_MANAGED = ["originX", "originY"];
    // Rounding on writing: the precision the committed levels are written in, and finer for scales,
    // so a level read and written again is the same to the last digit.
    const POSITION_DECIMALS = 2;
    const ROTATION_DECIMALS = 2;
    const SCALE_DECIMALS = 4;

    // -- the palette ---------------------------------------------------------------------------

    function readConfig() {
        const path = FileInfo.joinPaths(tiled.extensionsPath, "grimvale", "paths.json");
        if (!File.exists(path))
            throw new Error("the Grimvale editor set-up is missing (" + path + "); build the game and start " +
                            "Tiled with XDG_CONFIG_HOME=build/editor");
        return JSON.parse(readText(path));
    }

    function readText(path) {
        const file = new TextFile(path, TextFile.ReadOnly);
        const text = file.readAll();
        file.close();
        return text;
    }

    function paletteFiles(folder) {
        const names = File.directoryEntries(folder, File.Files).filter(name => name.endsWith(".tsx"));
        const rank = name => {
            const at = PALETTE_ORDER.indexOf(FileInfo.baseName(name));
            return at < 0 ? PALETTE_ORDER.length : at;
        };
        names.sort((a, b) => rank(a) - rank(b) || (a < b ? -1 : a > b ? 1 : 0));
        return names.map(name => FileInfo.joinPaths(folder, name));
    }

    // The palette's tilesets and, by what their tiles stand for, the tiles.
    function loadPalette(config) {
        const format = tiled.tilesetFormat("tsx");
        const palette = { tilesets: [], objects: {}, enemies: {}, markers: {} };
        for (const path of paletteFiles(config.palette)) {
            const tileset = format.read(path);
            palette.tilesets.push(tileset);
            for (const tile of tileset.tiles) {
                const what = describeTile(tile);
                if (what)
                    palette[what.table][what.key] = tile;
            }
        }
        return palette;
    }

    // What a palette tile stands for: { table, key } (objects by definition id, enemies by enemy
    // definition id, markers by name), or null for a tile of another tileset.
    function describeTile(tile) {
        if (!tile)
            return null;
        const objectId = tile.property("objectDefinitionId");
        if (objectId !== undefined)
            return { table: "objects", key: objectId };
        const enemyId = tile.property("enemyDefinitionId");
        if (enemyId !== undefined)
            return { table: "enemies", key: enemyId };
        const marker = tile.property("marker");
        if (marker !== undefined)
            return { table: "markers", key: marker };
        return null;
    }

    function pictureOf(tile) {
        const offsetX = tile.property("imageOffsetX");
        const offsetY = tile.property("imageOffsetY");
        return { width: tile.width, height: tile.height, offsetX: offsetX || 0, offsetY: offsetY || 0 };
    }

    // -- reading -------------------------------------------------------------------------------

    function numberOr(value, fallback) {
        return typeof value === "number" ? value : fallback;
    }

    // A key of the file the extension has no place for, kept as a property of the thing (or the
    // map): under its own name, or "file:" and its name when the extension uses that name itself;
    // a value that is an object, an array or null as its JSON text, under "json:" and its name.
    function keepKey(holder, key, value, managed) {
        if (typeof value === "object")
            holder.setProperty("json:" + key, JSON.stringify(value));
        else
            holder.setProperty(managed.indexOf(key) >= 0 ? "file:" + key : key, value);
    }

    // The inverse of keepKey: the key and value a property stands for, or null for none.
    function keptKey(name, value) {
        if (name.startsWith("json:"))
            return { key: name.substring(5), value: JSON.parse(value) };
        if (typeof value !== "number" && typeof value !== "string" && typeof value !== "boolean")
            return null;
        return { key: name.startsWith("file:") ? name.substring(5) : name, value: value };
    }

    function keepUnknownKeys(object, element, known) {
        for (const key of Object.keys(element))
            if (known.indexOf(key) < 0)
                keepKey(object, key, element[key], MANAGED);
    }

    function keepPresent(object, element, keys) {
        for (const key of keys)
            if (element[key] !== undefined)
                object.setProperty(key, element[key]);
    }

    function placeTileObject(object, tile, entry, origin) {
        const placed = grimvale.placement.toTiled(entry, pictureOf(tile), origin);
        object.tile = tile;
        object.x = placed.x;
        object.y = placed.y;
        object.width = placed.width;
        object.height = placed.height;
        object.rotation = placed.rotation;
        object.tileFlippedHorizontally = placed.mirrorX;
        object.tileFlippedVertically = placed.mirrorY;
        if (placed.negativeScaleX)
            object.setProperty("negativeScaleX", true);
        if (placed.negativeScaleY)
            object.setProperty("negativeScaleY", true);
    }

    // Something the palette has no picture for (a definition id that names nothing): a rectangle
    // of one tile at its position, its placement in properties.
    function placeRectangle(object, entry, origin) {
        const corner = grimvale.placement.rectangleAt(entry.positionX, entry.positionY, TILE, TILE, origin);
        object.shape = MapObject.Rectangle;
        object.x = corner.x;
        object.y = corner.y;
        object.width = TILE;
        object.height = TILE;
        for (const key of ["rotation", "scaleX", "scaleY", "flipX", "flipY"])
            object.setProperty(key, entry[key]);
    }

    function placement(element) {
        return {
            positionX: numberOr(element.positionX, 0),
            positionY: numberOr(element.positionY, 0),
            rotation: numberOr(element.rotation, 0),
            scaleX: numberOr(element.scaleX, 1),
            scaleY: numberOr(element.scaleY, 1),
            flipX: element.flipX === true,
            flipY: element.flipY === true,
        };
    }

    function layerName(depth, z) {
        return depth === 0 ? "z " + z : "depth " + depth + ", z " + z;
    }

    // One layer per depth and z-order, back to front (greater z further back, then greater depth),
    // with the enemies' layer where their pictures' z-order puts it and the markers' on top.
    function makeLayers(map, objects) {
        const keys = {};
        for (const element of objects) {
            const depth = numberOr(element.depth, 0);
            const z = numberOr(element.zOrder, 0);
            keys[depth + "|" + z] = { depth: depth, z: z };
        }
        const order = Object.keys(keys).map(key => keys[key]);
        order.push({ enemies: true, depth: 0, z: ENEMY_Z });
        order.sort((a, b) => b.z - a.z || (a.enemies ? 1 : 0) - (b.enemies ? 1 : 0) || b.depth - a.depth);

        const layers = { byKey: {}, enemies: null, markers: null, bounds: new ObjectGroup() };
        layers.bounds.name = BOUNDS_LAYER;
        map.addLayer(layers.bounds);
        for (const key of order) {
            const layer = new ObjectGroup();
            layer.drawOrder = ObjectGroup.IndexOrder; // the file's order, as the game draws things of one z
            if (key.enemies) {
                layer.name = ENEMIES_LAYER;
                layers.enemies = layer;
            } else {
                layer.name = layerName(key.depth, key.z);
                layer.setProperty("depth", key.depth);
                layer.setProperty("zOrder", key.z);
                if (key.depth !== 0)
                    layer.parallaxFactor = Qt.point(1 - key.depth / 100, 1);
                layers.byKey[key.depth + "|" + key.z] = layer;
            }
            map.addLayer(layer);
        }
        layers.markers = new ObjectGroup();
        layers.markers.name = MARKERS_LAYER;
        map.addLayer(layers.markers);
        return layers;
    }

    function arrayOf(level, key) {
        return Array.isArray(level[key]) ? level[key] : [];
    }

    function addMarker(layers, palette, origin, name, element, label) {
        const object = new MapObject(label);
        const tile = palette.markers[name];
        const entry = placement(element);
        entry.rotation = 0;
        entry.scaleX = entry.scaleY = 1;
        entry.flipY = false;
        if (tile)
            placeTileObject(object, tile, entry, origin);
        else
            placeRectangle(object, entry, origin);
        layers.markers.addObject(object);
        keepUnknownKeys(object, element, KNOWN[markerArray(name)]);
        return object;
    }

    function markerArray(name) {
        return { spawn: "spawnPoints", finish: "finishPoints", checkpoint: "checkPoints", waypoint: "wayPoints" }[name];
    }

    function readMarkers(level, layers, palette, origin) {
        for (const element of arrayOf(level, "spawnPoints")) {
            const object = addMarker(layers, palette, origin, "spawn", element, "spawn");
            if (element.flipX === undefined)
                object.setProperty("flipXAbsent", true);
        }
        for (const element of arrayOf(level, "finishPoints")) {
            const object = addMarker(layers, palette, origin, "finish", element, "finish");
            keepPresent(object, element, ["id", "connectedEntityId"]);
        }
        for (const element of arrayOf(level, "checkPoints")) {
            const order = numberOr(element.order, 0);
            const object = addMarker(layers, palette, origin, "checkpoint", element, "checkpoint " + order);
            object.setProperty("order", order);
            keepPresent(object, element, ["id", "connectedEntityId"]);
        }
        for (const element of arrayOf(level, "wayPoints")) {
            const order = numberOr(element.order, 0);
            const object = addMarker(layers, palette, origin, "waypoint", element, "way " + order);
            object.setProperty("order", order);
        }
    }

    function readEnemies(level, layers, palette, origin) {
        arrayOf(level, "enemies").forEach((element, index) => {
            const object = new MapObject();
            const tile = palette.enemies[element.enemyDefinitionId];
            if (tile) {
                placeTileObject(object, tile, placement(element), origin);
            } else {
                placeRectangle(object, placement(element), origin);
                object.setProperty("enemyDefinitionId", element.enemyDefinitionId);
                tiled.warn("Enemy " + index + ": enemy definition " + element.enemyDefinitionId +
                           " does not exist; shown as a rectangle", null);
            }
            layers.enemies.addObject(object);
            keepPresent(object, element, ["id", "connectedEntityId"]);
            keepUnknownKeys(object, element, KNOWN.enemies);
        });
    }

    function readObjects(level, layers, palette, origin) {
        arrayOf(level, "objects").forEach((element, index) => {
            const object = new MapObject(typeof element.label === "string" ? element.label.replace(/\n/g, " / ") : "");
            const tile = palette.objects[element.objectDefinitionId];
            if (tile) {
                placeTileObject(object, tile, placement(element), origin);
            } else {
                placeRectangle(object, placement(element), origin);
                object.setProperty("objectDefinitionId", element.objectDefinitionId);
                tiled.warn("Object " + index + ": object definition " + element.objectDefinitionId +
                           " does not exist; shown as a rectangle", null);
            }
            layers.byKey[numberOr(element.depth, 0) + "|" + numberOr(element.zOrder, 0)].addObject(object);
            keepPresent(object, element, ["id", "connectedEntityId", "physicsEnabled", "label"]);
            keepUnknownKeys(object, element, KNOWN.objects);
        });
    }

    function readBounds(level, layers, origin) {
        const bounds = new MapObject("bounds");
        bounds.type = BOUNDS_TYPE;
        bounds.shape = MapObject.Rectangle;
        bounds.x = numberOr(level.leftBound, 0) - origin.x;
        bounds.y = origin.y - numberOr(level.topBound, 0);
        bounds.width = numberOr(level.rightBound, 0) - numberOr(level.leftBound, 0);
        bounds.height = numberOr(level.topBound, 0) - numberOr(level.bottomBound, 0);
        layers.bounds.addObject(bounds);
        layers.bounds.locked = true;
    }

    function readLevel(fileName) {
        const level = JSON.parse(readText(fileName));
        if (typeof level !== "object" || level === null || Array.isArray(level))
            throw new Error(fileName + " is not a level file: its root is not an object");
        const palette = loadPalette(readConfig());

        const left = numberOr(level.leftBound, 0);
        const top = numberOr(level.topBound, 0);
        const origin = { x: left, y: top };
        const map = new TileMap();
        map.orientation = TileMap.Orthogonal;
        map.setTileSize(TILE, TILE);
        map.setSize(Math.max(1, Math.ceil((numberOr(level.rightBound, 0) - left) / TILE)),
                    Math.max(1, Math.ceil((top - numberOr(level.bottomBound, 0)) / TILE)));
        map.setProperty("originX", origin.x);
        map.setProperty("originY", origin.y);
        // The game's camera at x = 0 shows every depth where the file puts it.
        map.parallaxOrigin = Qt.point(-origin.x, 0);
        for (const key of Object.keys(level))
            if (ROOT_KEYS.indexOf(key) < 0)
                keepKey(map, key, level[key], MAP_MANAGED);
        for (const tileset of palette.tilesets)
            map.addTileset(tileset);

        // Layers first, then things in file order, so that Tiled's object ids follow the file.
        const layers = makeLayers(map, arrayOf(level, "objects"));
        readMarkers(level, layers, palette, origin);
        readEnemies(level, layers, palette, origin);
        readObjects(level, layers, palette, origin);
        readBounds(level, layers, origin);
        // Where most things are placed: the playing field.
        const field = layers.byKey["0|0"];
        if (field)
            map.currentLayer = field;
        return map;
    }

    // -- writing -------------------------------------------------------------------------------

    function rounded(value, decimals) {
        const scale = Math.pow(10, decimals);
        const result = Math.round(value * scale) / scale;
        return result === 0 ? 0 : result; // no "-0"
    }

    // The game point of the map's top-left corner: as the map says, or for a map made in Tiled,
    // its bottom-left corner at the game's (0, 0).
    function mapOrigin(map) {
        const x = map.property("originX");
        const y = map.property("originY");
        return {
            x: typeof x === "number" ? x : 0,
            y: typeof y === "number" ? y : map.height * map.tileHeight,
        };
    }

    function objectLayers(layer, into) {
        if (layer.isObjectLayer)
            into.push(layer);
        else if (layer.isGroupLayer)
            for (let i = 0; i < layer.layerCount; ++i)
                objectLayers(layer.layerAt(i), into);
        return into;
    }

    // A layer's property, else its group's, up to the map.
    function inherited(layer, name) {
        for (let at = layer; at; at = at.parentLayer) {
            const value = at.property(name);
            if (value !== undefined)
                return value;
        }
        return undefined;
    }

    // A layer's depth: its "depth" property (or its group's), else what Tiled's horizontal parallax
    // factor of the layer and its groups says, as the game moves a thing of depth d by d % of the
    // camera's x: factor 1 - d / 100.
    function layerDepth(layer) {
        const depth = inherited(layer, "depth");
        if (typeof depth === "number")
            return depth;
        let factor = 1;
        for (let at = layer; at; at = at.parentLayer)
            factor *= at.parallaxFactor.x;
        return rounded((1 - factor) * 100, POSITION_DECIMALS);
    }

    function ownProperty(object, name) {
        const value = object.properties()[name];
        return value === undefined ? undefined : value;
    }

    // What a map object is in the level: "object", "enemy", a marker's name, "bounds", or null.
    function kindOf(object) {
        const what = describeTile(object.tile);
        if (what)
            return what.table === "objects" ? "object" : what.table === "enemies" ? "enemy" : what.key;
        if (ownProperty(object, "objectDefinitionId") !== undefined)
            return "object";
        if (ownProperty(object, "enemyDefinitionId") !== undefined)
            return "enemy";
        if (object.type === BOUNDS_TYPE || (object.name === "bounds" && object.shape === MapObject.Rectangle))
            return "bounds";
        return null;
    }

    // Every thing of the level by kind, each in the order of its Tiled id, with its layer.
    function collect(map) {
        const things = { object: [], enemy: [], spawn: [], finish: [], checkpoint: [], waypoint: [], bounds: [] };
        for (let i = 0; i < map.layerCount; ++i)
            for (const layer of objectLayers(map.layerAt(i), []))
                for (const object of layer.objects) {
                    const kind = kindOf(object);
                    if (kind && things[kind])
                        things[kind].push({ object: object, layer: layer });
                }
        for (const kind of Object.keys(things))
            things[kind].sort((a, b) => a.object.id - b.object.id);
        return things;
    }

    function tiledPlacement(object) {
        return {
            x: object.x,
            y: object.y,
            width: object.width,
            height: object.height,
            rotation: object.rotation,
            mirrorX: object.tileFlippedHorizontally,
            mirrorY: object.tileFlippedVertically,
            negativeScaleX: ownProperty(object, "negativeScaleX") === true,
            negativeScaleY: ownProperty(object, "negativeScaleY") === true,
        };
    }

    // The placement of a thing as the file writes it, rounded.
    function gamePlacement(object, origin) {
        let placed;
        if (object.tile) {
            placed = grimvale.placement.fromTiled(tiledPlacement(object), pictureOf(object.tile), origin);
        } else {
            const centre = grimvale.placement.rectangleCentre(object, origin);
            placed = {
                positionX: centre.x,
                positionY: centre.y,
                rotation: numberOr(ownProperty(object, "rotation"), 0),
                scaleX: numberOr(ownProperty(object, "scaleX"), 1),
                scaleY: numberOr(ownProperty(object, "scaleY"), 1),
                flipX: ownProperty(object, "flipX") === true,
                flipY: ownProperty(object, "flipY") === true,
            };
        }
        return {
            positionX: rounded(placed.positionX, POSITION_DECIMALS),
            positionY: rounded(placed.positionY, POSITION_DECIMALS),
            rotation: rounded(placed.rotation, ROTATION_DECIMALS),
            scaleX: rounded(placed.scaleX, SCALE_DECIMALS),
            scaleY: rounded(placed.scaleY, SCALE_DECIMALS),
            flipX: placed.flipX,
            flipY: placed.flipY,
        };
    }

    // The properties of a thing that are keys of their own, in Tiled's (alphabetical) order.
    function extraKeys(object, element) {
        const properties = object.properties();
        for (const name of Object.keys(properties).sort()) {
            const kept = MANAGED.indexOf(name) < 0 ? keptKey(name, properties[name]) : null;
            if (kept && element[kept.key] === undefined)
                element[kept.key] = kept.value;
        }
        return element;
    }

    function copyPresent(object, element, names) {
        for (const name of names) {
            const value = ownProperty(object, name);
            if (value !== undefined)
                element[name] = value;
        }
    }

    // Orders as the things have them; a thing without one (placed in Tiled) comes after the others,
    // in the order it was placed, from `first` on.
    function orders(things, first) {
        let next = first;
        for (const thing of things) {
            const order = ownProperty(thing.object, "order");
            if (typeof order === "number")
                next = Math.max(next, order + 1);
        }
        return things.map(thing => {
            const order = ownProperty(thing.object, "order");
            return typeof order === "number" ? order : next++;
        });
    }

    function markerPosition(object, origin) {
        const placed = gamePlacement(object, origin);
        return { positionX: placed.positionX, positionY: placed.positionY, flipX: placed.flipX };
    }

    function spawnElement(thing, origin) {
        const placed = markerPosition(thing.object, origin);
        const element = { positionX: placed.positionX, positionY: placed.positionY };
        if (!(ownProperty(thing.object, "flipXAbsent") === true && !placed.flipX))
            element.flipX = placed.flipX;
        return extraKeys(thing.object, element);
    }

    function finishElement(thing, origin) {
        const placed = markerPosition(thing.object, origin);
        const element = { positionX: placed.positionX, positionY: placed.positionY };
        copyPresent(thing.object, element, ["id", "connectedEntityId"]);
        return extraKeys(thing.object, element);
    }

    function checkPointElement(thing, order, origin) {
        const placed = markerPosition(thing.object, origin);
        const element = { order: order, positionX: placed.positionX, positionY: placed.positionY, flipX: placed.flipX };
        copyPresent(thing.object, element, ["id", "connectedEntityId"]);
        return extraKeys(thing.object, element);
    }

    function wayPointElement(thing, order, origin) {
        const placed = markerPosition(thing.object, origin);
        return extraKeys(thing.object, { order: order, positionX: placed.positionX, positionY: placed.positionY });
    }

    function definitionId(object, table, name) {
        const what = describeTile(object.tile);
        return what && what.table === table ? what.key : ownProperty(object, name);
    }

    function enemyElement(thing, origin) {
        const element = { enemyDefinitionId: definitionId(thing.object, "enemies", "enemyDefinitionId") };
        Object.assign(element, gamePlacement(thing.object, origin));
        copyPresent(thing.object, element, ["id", "connectedEntityId"]);
        return extraKeys(thing.object, element);
    }

    function objectElement(thing, origin) {
        const object = thing.object;
        const element = { objectDefinitionId: definitionId(object, "objects", "objectDefinitionId") };
        Object.assign(element, gamePlacement(object, origin));
        const zOrder = ownProperty(object, "zOrder");
        element.zOrder = typeof zOrder === "number" ? zOrder : numberOr(inherited(thing.layer, "zOrder"), 0);
        const ownDepth = ownProperty(object, "depth");
        const depth = typeof ownDepth === "number" ? ownDepth : layerDepth(thing.layer);
        if (depth !== 0)
            element.depth = depth;
        copyPresent(object, element, ["physicsEnabled", "id", "connectedEntityId", "label"]);
        return extraKeys(object, element);
    }

    function boundsOf(things, origin) {
        if (things.bounds.length === 0)
            return { leftBound: 0, bottomBound: 0, rightBound: 0, topBound: 0 };
        const box = things.bounds[0].object;
        return {
            leftBound: rounded(box.x + origin.x, POSITION_DECIMALS),
            bottomBound: rounded(origin.y - (box.y + box.height), POSITION_DECIMALS),
            rightBound: rounded(box.x + box.width + origin.x, POSITION_DECIMALS),
            topBound: rounded(origin.y - box.y, POSITION_DECIMALS),
        };
    }

    // The level as the file holds it, and for each array the map object of each element.
    function levelOf(map) {
        const origin = mapOrigin(map);
        const things = collect(map);
        const level = boundsOf(things, origin);
        const properties = map.properties();
        for (const name of Object.keys(properties).sort()) {
            const kept = MAP_MANAGED.indexOf(name) < 0 ? keptKey(name, properties[name]) : null;
            if (kept && ROOT_KEYS.indexOf(kept.key) < 0)
                level[kept.key] = kept.value;
        }

        const checkOrders = orders(things.checkpoint, 1);
        const wayOrders = orders(things.waypoint, 0);
        level.spawnPoints = things.spawn.map(thing => spawnElement(thing, origin));
        level.finishPoints = things.finish.map(thing => finishElement(thing, origin));
        level.checkPoints = things.checkpoint.map((thing, i) => checkPointElement(thing, checkOrders[i], origin));
        level.wayPoints = things.waypoint.map((thing, i) => wayPointElement(thing, wayOrders[i], origin));
        level.enemies = things.enemy.map(thing => enemyElement(thing, origin));
        level.objects = things.object.map(thing => objectElement(thing, origin));
        const sources = {
            spawnPoints: things.spawn, finishPoints: things.finish, checkPoints: things.checkpoint,
            wayPoints: things.waypoint, enemies: things.enemy, objects: things.object,
        };
        return { level: level, sources: sources, origin: origin };
    }

    // As the level kit writes levels: the bounds on one line, each element on a line of its own.
    function formatLevel(level) {
        const member = (key, value) => JSON.stringify(key) + ": " + inline(value);
        const inline = value => {
            if (Array.isArray(value))
                return "[" + value.map(inline).join(", ") + "]";
            if (value !== null && typeof value === "object")
                return "{" + Object.keys(value).map(key => member(key, value[key])).join(", ") + "}";
            return JSON.stringify(value);
        };
        const lines = ["{", "  " + BOUND_KEYS.map(key => member(key, level[key])).join(", ") + ","];
        for (const key of Object.keys(level))
            if (ROOT_KEYS.indexOf(key) < 0)
                lines.push("  " + JSON.stringify(key) + ": " + inline(level[key]) + ",");
        lines.push('  "spawnPoints": [' + level.spawnPoints.map(inline).join(", ") + "],");
        const arrays = ["finishPoints", "checkPoints", "wayPoints", "enemies", "objects"];
        arrays.forEach((key, at) => {
            lines.push("  " + JSON.stringify(key) + ": [");
            const last = level[key].length - 1;
            level[key].forEach((element, i) => lines.push("    " + inline(element) + (i < last ? "," : "")));
            lines.push("  ]" + (at + 1 < arrays.length ? "," : ""));
        });
        lines.push("}");
        return lines.join("\n") + "\n";
    }

    function writeLevel(map, fileName) {
        const written = levelOf(map);
        const file = new TextFile(fileName, TextFile.WriteOnly);
        file.write(formatLevel(written.level));
        file.commit();
        return written;
    }

    grimvale.levelFile = {
        read: readLevel,
        write: writeLevel,
        readConfig: readConfig,
        kindOf: kindOf,
    };
})();
