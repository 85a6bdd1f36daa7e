// SPDX-License-Identifier: GPL-3.0-or-later
// Decodes the PNG screenshots chromium makes (8-bit RGB or RGBA, not interlaced) in node, so
// a picture can be measured without a browser round trip or an image library.
"use strict";
const zlib = require("node:zlib");

function decode(buffer) {
  if (buffer.readUInt32BE(0) !== 0x89504e47) throw new Error("not a PNG");
  let offset = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString("latin1", offset + 4, offset + 8);
    const body = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const depth = body[8], colour = body[9], interlace = body[12];
      if (depth !== 8 || interlace !== 0 || (colour !== 2 && colour !== 6))
        throw new Error(`unsupported PNG (depth ${depth}, colour ${colour}, interlace ${interlace})`);
      channels = colour === 6 ? 4 : 3;
    } else if (type === "IDAT") {
      idat.push(body);
    } else if (type === "IEND") {
      break;
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const rgb = Buffer.alloc(width * height * 3);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0;
      const b = previous[i];
      const c = i >= channels ? previous[i - channels] : 0;
      let add = 0;
      if (filter === 1) add = a;
      else if (filter === 2) add = b;
      else if (filter === 3) add = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (line[i] + add) & 0xff;
    }
    for (let x = 0; x < width; ++x)
      line.copy(rgb, (y * width + x) * 3, x * channels, x * channels + 3);
    previous = line;
  }
  return { width, height, rgb };
}

// The bounds of the drawn picture on the page's black bars: the longest run of rows that are
// mostly lit, then the columns mostly lit within it, so the page's small pieces in the bars
// (a button, the turn-me picture) do not count.
function drawnBounds(picture) {
  const { width, height, rgb } = picture;
  const lit = (x, y) => {
    const i = (y * width + x) * 3;
    return rgb[i] + rgb[i + 1] + rgb[i + 2] > 48;
  };
  const longestRun = (count, isOn) => {
    let best = null, start = -1;
    for (let i = 0; i <= count; ++i) {
      if (i < count && isOn(i)) {
        if (start < 0) start = i;
      } else if (start >= 0) {
        if (!best || i - start > best.length) best = { start, length: i - start };
        start = -1;
      }
    }
    return best;
  };
  const rowLit = (y) => {
    let n = 0;
    for (let x = 0; x < width; ++x) if (lit(x, y)) ++n;
    return n;
  };
  const rows = longestRun(height, (y) => rowLit(y) >= width * 0.5);
  if (!rows) return null;
  const columns = longestRun(width, (x) => {
    let n = 0;
    for (let y = rows.start; y < rows.start + rows.length; ++y) if (lit(x, y)) ++n;
    return n >= rows.length * 0.5;
  });
  if (!columns) return null;
  return { x: columns.start, y: rows.start, width: columns.length, height: rows.length };
}

module.exports = { decode, drawnBounds };
