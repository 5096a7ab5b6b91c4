// Where a level file's things appear in Tiled, and back.
//
// The game places every entity by its centre, in pixels, with y growing upwards; a rotation turns
// clockwise (degrees) and a negative scale, or a flip, mirrors. An entity's picture is drawn
// centred on the entity's position moved by the picture's image offset, which turns and mirrors
// with the entity.
//
// Tiled keeps y growing downwards, and a tile object is anchored at its picture's bottom-left
// corner: it stands at (x, y), is width x height large and rotates clockwise about that corner. A
// flip mirrors the picture within its rectangle.
//
// The map's top-left corner stands for the game's point (origin.x, origin.y). Tiled's y goes
// down, so tiledY = origin.y - gameY.

var grimvale = grimvale || {};

(function () {
    "use strict";

    function turned(x, y, degrees) {
        // Clockwise on screen, where y grows downwards.
        const radians = degrees * Math.PI / 180;
        const cos = Math.cos(radians);
        const sin = Math.sin(radians);
        return { x: x * cos - y * sin, y: x * sin + y * cos };
    }

    // The picture's centre in Tiled's coordinates, from the entity's position and its node scale
    // (the scale with the flips in its signs).
    function pictureCentre(entityX, entityY, nodeScaleX, nodeScaleY, rotation, picture) {
        const offset = turned(nodeScaleX * picture.offsetX, -nodeScaleY * picture.offsetY, rotation);
        return { x: entityX + offset.x, y: entityY + offset.y };
    }

    grimvale.placement = {
        // entry: positionX, positionY, rotation, scaleX, scaleY, flipX, flipY as the file has them.
        // picture: width, height, offsetX, offsetY in pixels. origin: the game point of Tiled's (0, 0).
        // Returns what the tile object gets: x, y, width, height, rotation, the two mirror flags,
        // and whether each scale was negative (kept, as a mirror by flip and one by scale look alike).
        toTiled(entry, picture, origin) {
            const scaleX = entry.flipX ? -entry.scaleX : entry.scaleX;
            const scaleY = entry.flipY ? -entry.scaleY : entry.scaleY;
            const rotation = entry.rotation;
            const centre = pictureCentre(entry.positionX - origin.x, origin.y - entry.positionY, scaleX, scaleY,
                                         rotation, picture);
            const width = Math.abs(scaleX) * picture.width;
            const height = Math.abs(scaleY) * picture.height;
            const corner = turned(-width / 2, height / 2, rotation);
            return {
                x: centre.x + corner.x,
                y: centre.y + corner.y,
                width: width,
                height: height,
                rotation: rotation,
                mirrorX: scaleX < 0,
                mirrorY: scaleY < 0,
                negativeScaleX: entry.scaleX < 0,
                negativeScaleY: entry.scaleY < 0,
            };
        },

        // The inverse: placed is { x, y, width, height, rotation, mirrorX, mirrorY, negativeScaleX,
        // negativeScaleY } as toTiled returns it (or as the designer left the object).
        fromTiled(placed, picture, origin) {
            const rotation = placed.rotation;
            const half = turned(placed.width / 2, -placed.height / 2, rotation);
            const centreX = placed.x + half.x;
            const centreY = placed.y + half.y;
            const sizeX = picture.width > 0 ? placed.width / picture.width : 1;
            const sizeY = picture.height > 0 ? placed.height / picture.height : 1;
            const scaleX = placed.negativeScaleX ? -sizeX : sizeX;
            const scaleY = placed.negativeScaleY ? -sizeY : sizeY;
            const flipX = placed.mirrorX !== placed.negativeScaleX;
            const flipY = placed.mirrorY !== placed.negativeScaleY;
            const nodeScaleX = flipX ? -scaleX : scaleX;
            const nodeScaleY = flipY ? -scaleY : scaleY;
            const offset = turned(nodeScaleX * picture.offsetX, -nodeScaleY * picture.offsetY, rotation);
            return {
                positionX: centreX - offset.x + origin.x,
                positionY: origin.y - (centreY - offset.y),
                rotation: rotation,
                scaleX: scaleX,
                scaleY: scaleY,
                flipX: flipX,
                flipY: flipY,
            };
        },

        // A plain rectangle object (anchored top-left) standing for something without a picture:
        // its centre in game coordinates.
        rectangleCentre(object, origin) {
            const half = turned(object.width / 2, object.height / 2, object.rotation);
            return { x: object.x + half.x + origin.x, y: origin.y - (object.y + half.y) };
        },

        // The top-left corner of a width x height rectangle object, unturned, centred on a game point.
        rectangleAt(gameX, gameY, width, height, origin) {
            return { x: gameX - origin.x - width / 2, y: origin.y - gameY - height / 2 };
        },
    };
})();
