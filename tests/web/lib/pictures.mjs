// PNG pictures compared pixel by pixel.
import fs from 'node:fs';
import { PNG } from 'pngjs';

export function readPng(bufferOrFile) {
  const buffer = Buffer.isBuffer(bufferOrFile) ? bufferOrFile : fs.readFileSync(bufferOrFile);
  return PNG.sync.read(buffer);
}

// {share, mean, width, height, diff}: the share of pixels whose largest channel difference
// exceeds `threshold`, the mean channel difference over the picture, and a picture of the
// differences (the first picture dimmed, pixels beyond the threshold in red).
export function compare(a, b, threshold) {
  if (a.width !== b.width || a.height !== b.height) {
    throw new Error(`the pictures differ in size: ${a.width}x${a.height} and ${b.width}x${b.height}`);
  }
  const diff = new PNG({ width: a.width, height: a.height });
  let beyond = 0;
  let total = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    let largest = 0;
    for (let c = 0; c < 3; c++) {
      const d = Math.abs(a.data[i + c] - b.data[i + c]);
      total += d;
      if (d > largest) largest = d;
    }
    const over = largest > threshold;
    if (over) beyond++;
    for (let c = 0; c < 3; c++) diff.data[i + c] = over ? (c === 0 ? 255 : 0) : a.data[i + c] >> 2;
    diff.data[i + 3] = 255;
  }
  const pixels = a.width * a.height;
  return { share: beyond / pixels, mean: total / (pixels * 3), diff };
}

export function writePng(png, file) {
  fs.writeFileSync(file, PNG.sync.write(png));
}
