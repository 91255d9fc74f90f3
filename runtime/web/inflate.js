// Raw DEFLATE (RFC 1951) unpacked in script, for the browsers that have no DecompressionStream:
// the page holds its program deflated (make_page.py). Canonical Huffman codes decoded a bit at a
// time, as zlib's puff does: slow beside the browser's own, and only the fallback.
const formsInflate = (() => {
  const LENGTH_BASE = [3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163,
                       195, 227, 258];
  const LENGTH_EXTRA = [0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0];
  const DISTANCE_BASE = [1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385, 513, 769, 1025, 1537, 2049,
                         3073, 4097, 6145, 8193, 12289, 16385, 24577];
  const DISTANCE_EXTRA = [0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13];
  const LENGTHS_ORDER = [16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15];

  // A code given by the bit length of each symbol's code: how many codes each length has, and the
  // symbols in the order of their codes.
  const huffman = (lengths) => {
    const counts = new Uint16Array(16), offsets = new Uint16Array(16), symbols = new Uint16Array(lengths.length);
    lengths.forEach((length) => { counts[length]++; });
    counts[0] = 0;
    for (let length = 1; length < 15; ++length) offsets[length + 1] = offsets[length] + counts[length];
    lengths.forEach((length, symbol) => { if (length) symbols[offsets[length]++] = symbol; });
    return {counts, symbols};
  };
  const fixedLiterals = huffman(Array.from({length: 288}, (_, s) => (s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8)));
  const fixedDistances = huffman(new Array(30).fill(5));

  return (data) => {
    let out = new Uint8Array(4 * data.length + 1024), size = 0;
    let at = 0, buffer = 0, count = 0; // after every read no more than the last byte's bits are left
    const bits = (n) => {
      while (count < n) {
        if (at >= data.length) throw new Error('deflate: the data ends too soon');
        buffer |= data[at++] << count;
        count += 8;
      }
      const value = buffer & ((1 << n) - 1);
      buffer >>>= n;
      count -= n;
      return value;
    };
    const put = (byte) => {
      if (size === out.length) {
        const larger = new Uint8Array(2 * out.length);
        larger.set(out);
        out = larger;
      }
      out[size++] = byte;
    };
    const decode = ({counts, symbols}) => {
      let code = 0, first = 0, index = 0;
      for (let length = 1; length < 16; ++length) {
        code |= bits(1);
        const n = counts[length];
        if (code - n < first) return symbols[index + code - first];
        index += n;
        first = (first + n) << 1;
        code <<= 1;
      }
      throw new Error('deflate: a code that no table has');
    };
    for (let last = 0; !last;) {
      last = bits(1);
      const type = bits(2);
      if (type === 0) { // stored: from the next whole byte, its length and the length's complement
        buffer = count = 0;
        if (at + 4 > data.length) throw new Error('deflate: the data ends too soon');
        const length = data[at] | (data[at + 1] << 8);
        if ((length ^ (data[at + 2] | (data[at + 3] << 8))) !== 0xFFFF)
          throw new Error('deflate: a stored length that its complement denies');
        at += 4;
        if (at + length > data.length) throw new Error('deflate: the data ends too soon');
        for (let i = 0; i < length; ++i) put(data[at++]);
        continue;
      }
      let literals = fixedLiterals, distances = fixedDistances;
      if (type === 2) { // the block's own codes, themselves coded
        const literalCount = bits(5) + 257, distanceCount = bits(5) + 1, lengthCount = bits(4) + 4;
        const lengthLengths = new Array(19).fill(0);
        for (let i = 0; i < lengthCount; ++i) lengthLengths[LENGTHS_ORDER[i]] = bits(3);
        const lengthCode = huffman(lengthLengths);
        const lengths = [];
        while (lengths.length < literalCount + distanceCount) {
          const symbol = decode(lengthCode);
          if (symbol < 16) lengths.push(symbol);
          else if (symbol === 16) {
            if (!lengths.length) throw new Error('deflate: a repeat with nothing before it');
            const previous = lengths[lengths.length - 1];
            for (let n = 3 + bits(2); n > 0; --n) lengths.push(previous);
          } else for (let n = symbol === 17 ? 3 + bits(3) : 11 + bits(7); n > 0; --n) lengths.push(0);
        }
        literals = huffman(lengths.slice(0, literalCount));
        distances = huffman(lengths.slice(literalCount, literalCount + distanceCount));
      } else if (type !== 1) throw new Error('deflate: a block of no known type');
      for (;;) {
        const symbol = decode(literals);
        if (symbol < 256) put(symbol);
        else if (symbol === 256) break;
        else {
          const lengthIndex = symbol - 257;
          if (lengthIndex > 28) throw new Error('deflate: a length of no known code');
          const length = LENGTH_BASE[lengthIndex] + bits(LENGTH_EXTRA[lengthIndex]);
          const distanceIndex = decode(distances);
          if (distanceIndex > 29) throw new Error('deflate: a distance of no known code');
          const distance = DISTANCE_BASE[distanceIndex] + bits(DISTANCE_EXTRA[distanceIndex]);
          if (distance > size) throw new Error('deflate: a copy from before the data');
          for (let i = 0; i < length; ++i) put(out[size - distance]);
        }
      }
    }
    return out.subarray(0, size);
  };
})();
