// Dumps a Jet database through the independent reader mdb-reader, as JSON lines:
//   {"database":{"password":...,"creationDate":...,"tables":[...],"linkedTables":[...]}}
//   {"table":NAME,"rowCount":N,"columns":[[name,type,size],...]}   then one array of values per row
// for every table named on the command line. Texts are given as their Windows-1252 bytes, one
// character per byte, and every character outside printable ASCII is escaped (\u00XX), so the output
// is plain ASCII and names each byte exactly.
import MDBReader from "mdb-reader";
import { readFileSync } from "fs";

const windows1252 = new Map([
    [0x20ac, 0x80], [0x201a, 0x82], [0x0192, 0x83], [0x201e, 0x84], [0x2026, 0x85], [0x2020, 0x86],
    [0x2021, 0x87], [0x02c6, 0x88], [0x2030, 0x89], [0x0160, 0x8a], [0x2039, 0x8b], [0x0152, 0x8c],
    [0x017d, 0x8e], [0x2018, 0x91], [0x2019, 0x92], [0x201c, 0x93], [0x201d, 0x94], [0x2022, 0x95],
    [0x2013, 0x96], [0x2014, 0x97], [0x02dc, 0x98], [0x2122, 0x99], [0x0161, 0x9a], [0x203a, 0x9b],
    [0x0153, 0x9c], [0x017e, 0x9e], [0x0178, 0x9f],
]);

// Characters without a Windows-1252 byte keep their code, so that they show up as differences.
function toWindows1252Characters(text) {
    let out = "";
    for (const c of text) {
        const code = c.codePointAt(0);
        out += String.fromCodePoint(windows1252.get(code) ?? code);
    }
    return out;
}

function plainValue(value) {
    if (typeof value === "string") {
        return toWindows1252Characters(value);
    }
    if (value instanceof Date) {
        return value.toISOString();
    }
    return value;
}

function asciiJson(value) {
    return JSON.stringify(value).replace(/[\u007f-\uffff]/g,
        (c) => "\\u" + c.charCodeAt(0).toString(16).padStart(4, "0"));
}

const [file, ...tables] = process.argv.slice(2);
const reader = new MDBReader(readFileSync(file));
console.log(asciiJson({
    database: {
        password: reader.getPassword(),
        creationDate: plainValue(reader.getCreationDate()),
        tables: reader.getTableNames(),
        linkedTables: reader.getTableNames({ normalTables: false, linkedTables: true }),
    },
}));
for (const name of tables) {
    const table = reader.getTable(name);
    const columns = table.getColumns();
    console.log(asciiJson({
        table: name,
        rowCount: table.rowCount,
        columns: columns.map((c) => [c.name, c.type, c.size]),
    }));
    for (const row of table.getData()) {
        console.log(asciiJson(columns.map((c) => plainValue(row[c.name]))));
    }
}
