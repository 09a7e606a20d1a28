// Holder relation graph: {"nodes": [{"id", "label", "color", "size", "type"}],
// "edges": [{"sourceID", "targetID", "name"}]}. "color", "size" and "type" may be missing;
// "type" is the node's category (0 listed company, 1 holder, 2 fund company, 3 other).
var CATEGORY_NAMES = ['上市公司', '股东', '基金公司', '其他机构'];
var DEFAULT_COLOR = 'rgba(154,165,177,0.8)';

// The legend shows each category in the colour its nodes arrive with.
function categories(nodes) {
    return CATEGORY_NAMES.map(function (name, type) {
        var colour = DEFAULT_COLOR;
        for (var i = 0; i < nodes.length; ++i) {
            if (nodes[i].category === type && nodes[i].itemStyle) {
                colour = nodes[i].itemStyle.color;
                break;
            }
        }
        return { name: name, itemStyle: { color: colour } };
    });
}

function graphNodes(nodes) {
    var seen = {};
    var result = [];
    nodes.forEach(function (n) {
        if (!n || typeof n !== 'object' || n.id === undefined || n.id === null)
            return;
        var id = String(n.id);
        if (seen[id])
            return; // a node is drawn once, whatever the reply repeats
        seen[id] = true;
        var node = { id: id, name: n.label === undefined || n.label === null ? id : String(n.label) };
        if (typeof n.size === 'number' && n.size > 0)
            node.symbolSize = n.size;
        if (typeof n.type === 'number' && n.type >= 0 && n.type < CATEGORY_NAMES.length)
            node.category = n.type;
        if (typeof n.color === 'string' && n.color !== '')
            node.itemStyle = { color: n.color };
        result.push(node);
    });
    return { list: result, ids: seen };
}

function graphLinks(edges, ids) {
    var result = [];
    edges.forEach(function (e) {
        if (!e || typeof e !== 'object')
            return;
        var source = String(e.sourceID), target = String(e.targetID);
        if (!ids[source] || !ids[target])
            return; // an edge to a node that is not in the graph cannot be drawn
        var name = e.name === undefined || e.name === null ? '' : String(e.name);
        result.push({ source: source, target: target, name: name, label: { show: name !== '', formatter: name } });
    });
    return result;
}

function renderForceChart(text, height) {
    var data = LumoChart.parse(text);
    if (!data)
        return;
    var nodes = graphNodes(Array.isArray(data.nodes) ? data.nodes : []);
    var option = {
        tooltip: {
            trigger: 'item',
            formatter: function (p) {
                return echarts.format.encodeHTML(p.dataType === 'edge' ? (p.data.name || '') : p.name);
            }
        },
        legend: { data: CATEGORY_NAMES, top: 5, left: 10 },
        animationDurationUpdate: 300,
        series: [{
            type: 'graph',
            layout: 'force',
            roam: true,
            draggable: true,
            focusNodeAdjacency: true,
            categories: categories(nodes.list),
            data: nodes.list,
            links: graphLinks(Array.isArray(data.edges) ? data.edges : [], nodes.ids),
            symbolSize: 15,
            itemStyle: { color: DEFAULT_COLOR },
            label: { show: true, position: 'right', fontSize: 12, color: '#333' },
            edgeLabel: { fontSize: 10, color: '#888' },
            edgeSymbol: ['none', 'arrow'],
            edgeSymbolSize: 6,
            lineStyle: { color: '#aaa', width: 1, curveness: 0.1 },
            force: { repulsion: 320, gravity: 0.08, edgeLength: [80, 200], layoutAnimation: false }
        }]
    };
    // The graph stands in the overview's scrolling column: Ctrl + wheel zooms it, the wheel
    // alone scrolls.
    LumoChart.zoomWithCtrlOnly();
    LumoChart.draw(option, height);
}
